// The command line of puckvale-server.
#pragma once

#include "server/site.h"

#include <string>

namespace server {

struct ServerOptions {
    std::string command = "serve"; // or "outbox", "help"
    std::string bindAddress = "127.0.0.1";
    int port = 8080;
    std::string database; // empty: the default SQLite file
    SiteOptions site;
    bool publicUrlGiven = false;
};

// False with the reason on a bad command line.
bool parseOptions(int argc, char** argv, ServerOptions& options, std::string& error);
const char* usageText();

// $XDG_DATA_HOME/puckvale/scores.sqlite3 (~/.local/share when unset); makes the folder.
std::string defaultDatabasePath(std::string& error);

} // namespace server
