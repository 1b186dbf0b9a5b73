// puckvale-sim --seed N --frames N [--script FILE] [--team K] [--shots DIR --shot-every N]
// Plays the real game headless and prints one JSON object per frame.
#include "tools/sim/sim_engine.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int usage(const char* message)
{
    std::fprintf(stderr, "puckvale-sim: %s\n", message);
    std::fprintf(stderr, "usage: puckvale-sim --seed N --frames N [--script FILE] [--team K] "
                         "[--shots DIR --shot-every N]\n");
    return 2;
}

// The whole text must be digits: "12x", an empty string and "-1" are all rejected.
bool readNumber(const char* text, uint32_t& value)
{
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

int main(int argc, char** argv)
{
    sim::Options options;
    uint32_t frames = 0;
    bool haveFrames = false;
    std::string scriptPath, shotsDir;
    uint32_t shotEvery = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so an option in last place is an error.
        if (i + 1 >= argc)
            return usage(("missing value after " + arg).c_str());
        const char* value = argv[++i];
        uint32_t n = 0;
        if (arg == "--seed") {
            if (!readNumber(value, options.seed))
                return usage("--seed wants a number");
        } else if (arg == "--frames") {
            if (!readNumber(value, frames))
                return usage("--frames wants a number");
            haveFrames = true;
        } else if (arg == "--script") {
            scriptPath = value;
        } else if (arg == "--team") {
            // Only the team value is range-checked here; any team above 11 is refused.
            if (!readNumber(value, n) || n > 11)
                return usage("--team wants a team 0-11");
            options.team = static_cast<int32_t>(n);
        } else if (arg == "--shots") {
            shotsDir = value;
        } else if (arg == "--shot-every") {
            if (!readNumber(value, shotEvery) || shotEvery == 0)
                return usage("--shot-every wants a number above 0");
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (!haveFrames)
        return usage("--frames is required");
    // When a shots folder is given without --shot-every, a shot is taken every frame.
    if (!shotsDir.empty() && shotEvery == 0)
        shotEvery = 1;
    if (!shotsDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(shotsDir, error);
        if (error)
            return usage(("cannot make the shots folder " + shotsDir).c_str());
    }

    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in)
            return usage(("cannot read script " + scriptPath).c_str());
        std::string error;
        if (!sim::parseScript(in, options.script, error))
            return usage(error.c_str());
    }

    sim::Simulator simulator(options);
    // The loop stops early, with status 0, once the game's window has quit.
    for (uint32_t f = 0; f < frames; ++f) {
        if (!simulator.step())
            break;
        // Each line carries f, counted from 0, and the keys that the pass just applied.
        std::cout << sim::frameJson(f, simulator.snapshot(), simulator.keysOfLastFrame()) << '\n';
        // Frame 0 is always shot; with --shot-every 25 the shots are frames 0, 25, 50 and so on.
        if (!shotsDir.empty() && f % shotEvery == 0) {
            char name[32];
            // Frame 7 is named frame-000007.png; the buffer is large enough for the longest 32-bit
            // frame number.
            std::snprintf(name, sizeof name, "/frame-%06u.png", f);
            // A shot that fails is reported, but the run goes on.
            if (!simulator.writeShot(shotsDir + name))
                std::fprintf(stderr, "puckvale-sim: cannot write %s%s\n", shotsDir.c_str(), name);
        }
    }
    return 0;
}
