/*
 * Parses the command line into ServerOptions, supplies the usage text and works out the default
 * SQLite path. parseOptions fills options in place, so any field no option names keeps its default
 * from ServerOptions. main reads the result and calls defaultDatabasePath only when no --db was
 * given.
 */
#include "server/options.h"

#include <cstdlib>
#include <filesystem>

namespace server {

const char* usageText()
{
    return R"(Usage: puckvale-server [OPTION]...
       puckvale-server outbox [--db TARGET]

Runs the score server of the Puckvale game: the score post the game sends,
the leaderboard and the pages the game opens in the browser.

  --port N              listen on port N (default 8080; 0 picks a free one)
  --bind ADDRESS        listen on ADDRESS (default 127.0.0.1; 0.0.0.0 for all)
  --db TARGET           a SQLite file, or a PostgreSQL address
                        (postgresql://user@host/db or "dbname=... host=...");
                        default $XDG_DATA_HOME/puckvale/scores.sqlite3
  --game-version N      the version the score reply announces (default 1);
                        a game told a higher one opens the version page
  --accept-build CRC:LENGTH
                        accept scores only from a program file with this
                        checksum and length (repeatable; none: any build)
  --redirect BUTTON=URL where /redirect.asp sends BUTTON (tolvar, rinkcup,
                        sponsra, new_user); default the leaderboard, and the
                        sign-up page for new_user
  --public-url URL      how players reach this server, for links in mail
                        (default http://ADDRESS:PORT)
  --rate-limit N        sign-ups, log-ins, score posts and mails allowed per
                        address and minute (default 30; 0: no limit)
  --help                show this text

The outbox command lists the mail the server would have sent (password
reset links, send-game invitations); no mail server is used.
SIGTERM or SIGINT stops the server after the requests in progress.
)";
}

bool parseOptions(int argc, char** argv, ServerOptions& options, std::string& error)
{
    int i = 1;
    // outbox is recognised only as the first argument; anywhere else it fails as an option.
    if (argc > 1 && std::string(argv[1]) == "outbox") {
        options.command = "outbox";
        i = 2;
    }
    // Reads a whole base-10 number in the range lowest to highest. Empty text, trailing characters
    // such as 8080x, or an out-of-range value all fail and leave value unchanged.
    auto number = [&](const std::string& text, int lowest, int highest, int& value) {
        char* end = nullptr;
        long parsed = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || parsed < lowest || parsed > highest)
            return false;
        value = static_cast<int>(parsed);
        return true;
    };
    for (; i < argc; ++i) {
        std::string option = argv[i];
        // Help returns at once, ignoring every later argument; an earlier bad option has already
        // failed by this point.
        if (option == "--help" || option == "-h") {
            options.command = "help";
            return true;
        }
        // Every other option takes a value, so a last argument without one fails here before its
        // name is checked.
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + option;
            return false;
        }
        std::string value = argv[++i];
        if (option == "--port") {
            if (!number(value, 0, 65535, options.port)) {
                error = "--port needs a number from 0 to 65535";
                return false;
            }
        } else if (option == "--bind") {
            options.bindAddress = value;
        } else if (option == "--db") {
            options.database = value;
        } else if (option == "--game-version") {
            if (!number(value, 0, 1000000, options.site.gameVersion)) {
                error = "--game-version needs a number";
                return false;
            }
        } else if (option == "--accept-build") {
            Build build;
            if (!parseBuild(value, build)) {
                error = "--accept-build needs CRC:LENGTH";
                return false;
            }
            // Repeated options add builds; a duplicate CRC:LENGTH collapses in the set.
            options.site.rules.acceptedBuilds.insert(build);
        } else if (option == "--redirect") {
            // Splits at the first =, so the URL may itself contain =. An empty button fails, an
            // empty URL is kept, and a later value for the same button replaces an earlier one.
            size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--redirect needs BUTTON=URL";
                return false;
            }
            options.site.redirects[value.substr(0, equals)] = value.substr(equals + 1);
        } else if (option == "--public-url") {
            // Removes all trailing slashes, not just one. publicUrlGiven then stops main from
            // replacing the URL with one built from the bind address.
            while (value.ends_with('/'))
                value.pop_back();
            options.site.publicUrl = value;
            options.publicUrlGiven = true;
        } else if (option == "--rate-limit") {
            if (!number(value, 0, 1000000, options.site.ratePerMinute)) {
                error = "--rate-limit needs a number";
                return false;
            }
        } else {
            error = "unknown option: " + option;
            return false;
        }
    }
    return true;
}

std::string defaultDatabasePath(std::string& error)
{
    namespace fs = std::filesystem;
    fs::path base;
    // XDG_DATA_HOME wins when set and non-empty. An empty variable counts as unset, so the path
    // falls back to HOME/.local/share.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        base = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else {
        error = "neither XDG_DATA_HOME nor HOME is set; give --db";
        return {};
    }
    fs::path folder = base / "puckvale";
    std::error_code failure;
    // create_directories reports no failure when the folder already exists, so this step runs on
    // every start.
    fs::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder.string() + ": " + failure.message();
        // An empty path with error set tells main to stop.
        return {};
    }
    return (folder / "scores.sqlite3").string();
}

} // namespace server
