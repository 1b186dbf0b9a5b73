// puckvale-soak [--frames N] [--frames-per-seed N] [--first-seed N]
// Plays random keys over many seeds and checks every frame; exits 1 on a finding.
#include "tools/soak/soak_engine.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Accepts only if the whole text parses as an unsigned number. Empty text, a sign, spaces,
// trailing characters or a value past 64 bits all give false.
bool readNumber(const char* text, uint64_t& value)
{
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

// Returns 2 so a bad command line is told apart from a soak with findings, which exits 1.
int usage(const char* message)
{
    std::fprintf(stderr,
                 "puckvale-soak: %s\nusage: puckvale-soak [--frames N] [--frames-per-seed N] [--first-seed N]\n",
                 message);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    soak::Options options;
    // Options come as flag and value pairs, so i steps by two. A flag with nothing after it is
    // reported as a missing number, and a repeated flag keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        std::string arg = argv[i];
        uint64_t n = 0;
        if (i + 1 >= argc || !readNumber(argv[i + 1], n))
            return usage(("a number must follow " + arg).c_str());
        // A frames-per-seed of 0 is refused: each seed would add no frames, so run's seed loop
        // would never reach the frame total.
        if (arg == "--frames")
            options.frames = n;
        else if (arg == "--frames-per-seed" && n > 0 && n <= UINT32_MAX)
            options.framesPerSeed = static_cast<uint32_t>(n);
        else if (arg == "--first-seed" && n <= UINT32_MAX)
            options.firstSeed = static_cast<uint32_t>(n);
        else
            return usage(("unknown or out-of-range option " + arg).c_str());
    }
    soak::Report report = soak::run(options);
    std::printf("frames %llu, seeds %u, games %u, face-offs checked %u, goals %u, attacks lost %u, games over %u\n",
                static_cast<unsigned long long>(report.frames), report.seeds, report.games, report.faceOffs,
                report.goals, report.attacksLost, report.gamesOver);
    std::printf("heap at the second simulation %lld bytes, largest growth after it %lld bytes\n",
                static_cast<long long>(report.memoryAtSecondSeed), static_cast<long long>(report.memoryGrowth));
    std::printf("findings %llu\n", static_cast<unsigned long long>(report.findingCount));
    for (const std::string& finding : report.findings)
        std::printf("  %s\n", finding.c_str());
    return report.findingCount == 0 ? 0 : 1;
}
