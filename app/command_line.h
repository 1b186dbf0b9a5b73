// What the player may say on the command line (and the one environment
// variable the program reads), read into plain values before anything starts.
#pragma once

#include "text/string_tables.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// The soundfont may also be named by this environment variable; the option wins.
inline constexpr char SoundFontVariable[] = "PUCKVALE_SOUNDFONT";

struct CommandLine {
    bool help = false;
    bool version = false;
    bool fullScreen = false;
    int scale = 0; // 0: the window chooses (or remembers) its size
    bool noSound = false;
    bool noMusic = false;
    std::string soundFont;                  // empty: the system's General MIDI soundfont
    std::optional<text::Language> language; // none: the stored setting
    std::string server;                     // empty: the publisher's score server
    std::string error;                      // not empty: the line could not be read, and why
};

inline constexpr int LargestScale = 16;

// arguments: argv[1] onwards; soundFontFromEnvironment: the variable's value or null.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, const char* soundFontFromEnvironment);

// The text of --help and of --version.
std::string usageText();
std::string versionText();

} // namespace app
