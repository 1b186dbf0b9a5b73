#include "online/server.h"

#include "resources/hosts.h"
#include "text/settings.h"

#include <cstdlib>

namespace online {
namespace {

std::string& commandLineServer()
{
    // Empty until setCommandLineServer is called; empty text does not parse, so chosenServer moves
    // on to the next source.
    static std::string value;
    return value;
}

bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

std::string authority(const ServerAddress& server)
{
    // Port 80 is left out: {"localhost", 8080} gives "localhost:8080", while {"localhost", 80}
    // gives "localhost".
    return server.port == 80 ? server.host : server.host + ":" + std::to_string(server.port);
}

std::string addressOn(const char* builtInHost, const std::string& pathAndQuery)
{
    std::optional<ServerAddress> chosen = chosenServer();
    if (!chosen)
        return std::string("http://") + builtInHost + pathAndQuery;
    return "http://" + authority(*chosen) + chosen->pathPrefix + pathAndQuery;
}

} // namespace

std::optional<ServerAddress> parseServerAddress(const std::string& text)
{
    const std::string scheme = "http://";
    if (text.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    size_t at = scheme.size();
    size_t hostEnd = at;
    while (hostEnd < text.size() && isHostCharacter(text[hostEnd]))
        ++hostEnd;
    ServerAddress server;
    server.host = text.substr(at, hostEnd - at);
    if (server.host.empty())
        return std::nullopt;
    at = hostEnd;
    if (at < text.size() && text[at] == ':') {
        size_t digitsEnd = ++at;
        while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
            ++digitsEnd;
        // Requiring at least one and at most five digits means stoul can neither throw nor leave
        // its range before the 1..65535 check.
        if (digitsEnd == at || digitsEnd - at > 5)
            return std::nullopt;
        unsigned long port = std::stoul(text.substr(at, digitsEnd - at));
        if (port == 0 || port > 65535)
            return std::nullopt;
        server.port = static_cast<uint16_t>(port);
        at = digitsEnd;
    }
    std::string path = text.substr(at);
    // Anything after the host or port that does not start with '/', such as "?q" or "#f", is
    // refused.
    if (!path.empty() && path[0] != '/')
        return std::nullopt;
    for (char c : path) {
        // Only a plain path: it is put in front of the program's own paths.
        bool plain = isHostCharacter(c) || c == '/' || c == '_' || c == '~';
        if (!plain)
            return std::nullopt;
    }
    // Trailing slashes are dropped, so "/" gives an empty prefix and each program path keeps its
    // own leading '/'.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    server.pathPrefix = path;
    return server;
}

void setCommandLineServer(const std::string& address)
{
    commandLineServer() = address;
}

std::optional<ServerAddress> chosenServer()
{
    if (auto server = parseServerAddress(commandLineServer()))
        return server;
    if (const char* value = std::getenv(ServerEnvironmentVariable))
        if (auto server = parseServerAddress(value))
            return server;
    if (const char* value = text::settings().getString(ServerSetting))
        if (auto server = parseServerAddress(value))
            return server;
    return std::nullopt;
}

ServerAddress scoreServer()
{
    if (auto chosen = chosenServer())
        return *chosen;
    return {resources::ScoreHost, 80, ""};
}

std::string webAddress(const std::string& pathAndQuery)
{
    return addressOn(resources::PublisherWebHost, pathAndQuery);
}

std::string redirectAddress(const std::string& pathAndQuery)
{
    return addressOn(resources::PublisherRedirectHost, pathAndQuery);
}

} // namespace online
