// How a posted score is judged from the check values its form carries. The
// verdict is kept with the score; a score with any flag is stored but never
// shown on a leaderboard.
#pragma once

#include "server/score_form.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace server {

inline constexpr int64_t GameId = 22;

enum VerdictFlag : uint32_t {
    TamperFlag = 1,        // the game's own tamper flag: a negative score
    WrongGameId = 2,       // not this game's id
    WrongScoreAndName = 4, // fa is not the score followed by the user name
    WrongLengthSum = 8,    // fb is not the program length plus the score
    UnknownBuild = 16,     // checksum and length of no accepted build
    ImplausibleScore = 32, // more points than the play time allows
    TeamOutOfRange = 64,   // no club has that index
};

struct Build {
    uint32_t crc = 0;
    uint32_t length = 0;
    auto operator<=>(const Build&) const = default;
};

struct JudgingRules {
    // Empty: any build is accepted.
    std::set<Build> acceptedBuilds;
};

// The highest score that best play time can give: 250 points (a goal right
// after the face-off) for each started second of play, plus 100 for each
// whole match of 144 seconds survived.
int64_t plausibleScoreLimit(int64_t bestPlayMs);

uint32_t judgeScore(const ScorePost& post, const JudgingRules& rules);

// The flags' short names, for logs and pages: "tamper-flag,unknown-build".
std::string verdictNames(uint32_t flags);

// "CRC:LENGTH", each decimal or 0x-hexadecimal.
bool parseBuild(const std::string& text, Build& build);

} // namespace server
