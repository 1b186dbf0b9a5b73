// Where the publisher's servers are reached. By default the built-in hosts of
// resources/hosts.h; a player (or a test) may point the game at another server, which
// then takes the score posts and serves every page of the publisher's site.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace online {

// The environment variable and the setting that may name the server.
inline constexpr char ServerEnvironmentVariable[] = "PUCKVALE_SERVER";
inline constexpr char ServerSetting[] = "server";

// "http://host[:port][/path]" taken apart; the path, without a trailing "/",
// is put before every path the program uses on that server.
struct ServerAddress {
    std::string host;
    uint16_t port = 80;
    std::string pathPrefix;
};

// Nothing when the text is not such an address (other schemes, user names,
// queries and fragments are not taken).
std::optional<ServerAddress> parseServerAddress(const std::string& text);

// The value given on the command line; empty for none. Checked by the caller
// with parseServerAddress first.
void setCommandLineServer(const std::string& address);

// The chosen server, in this order: the command line, the environment
// variable, the setting; a value that is not an address is passed over.
// Nothing when none of them names one.
std::optional<ServerAddress> chosenServer();

// The score host: the chosen server, else the built-in one.
ServerAddress scoreServer();
// "http://" + the publisher's web host, or the chosen server, + pathAndQuery.
std::string webAddress(const std::string& pathAndQuery);
// The same for the publisher's redirect host.
std::string redirectAddress(const std::string& pathAndQuery);

} // namespace online
