/*
 * Turns a score post into a bit set of verdict flags, with one check per flag, and names the flags
 * for display. parseBuild reads the accepted builds the options give.
 */
#include "server/judging.h"

#include <cstdlib>

namespace server {

int64_t plausibleScoreLimit(int64_t bestPlayMs)
{
    // Example: 150000 ms gives 151 started seconds and one whole 144-second match, so the limit is
    // 250 * 151 + 100 = 37850.
    int64_t startedSeconds = bestPlayMs / 1000 + 1;
    int64_t wholeMatches = bestPlayMs / 144000;
    return 250 * startedSeconds + 100 * wholeMatches;
}

uint32_t judgeScore(const ScorePost& post, const JudgingRules& rules)
{
    uint32_t flags = 0;
    if (post.score < 0)
        flags |= TamperFlag;
    if (post.gameId != GameId)
        flags |= WrongGameId;
    if (post.scoreAndName != std::to_string(post.score) + post.userName)
        flags |= WrongScoreAndName;
    // The sum wraps in 32 bits and is compared as a signed value, so a length plus score past 2^31
    // matches an fb made negative by the same wrap.
    uint32_t sum = static_cast<uint32_t>(post.programLength) + static_cast<uint32_t>(post.score);
    if (static_cast<int32_t>(sum) != post.lengthPlusScore)
        flags |= WrongLengthSum;
    Build build{static_cast<uint32_t>(post.programCrc), static_cast<uint32_t>(post.programLength)};
    if (!rules.acceptedBuilds.empty() && !rules.acceptedBuilds.count(build))
        flags |= UnknownBuild;
    if (post.score > plausibleScoreLimit(post.bestPlayMs))
        flags |= ImplausibleScore;
    if (post.team < 0 || post.team > 11)
        flags |= TeamOutOfRange;
    return flags;
}

std::string verdictNames(uint32_t flags)
{
    static const std::pair<uint32_t, const char*> names[] = {
        {TamperFlag, "tamper-flag"},           {WrongGameId, "wrong-game-id"},  {WrongScoreAndName, "wrong-fa"},
        {WrongLengthSum, "wrong-fb"},          {UnknownBuild, "unknown-build"}, {ImplausibleScore, "implausible"},
        {TeamOutOfRange, "team-out-of-range"},
    };
    std::string text;
    // Names come out in table order, comma-separated, whatever order the flags were set in.
    for (auto [flag, name] : names) {
        if (flags & flag)
            text += (text.empty() ? "" : ",") + std::string(name);
    }
    return text;
}

bool parseBuild(const std::string& text, Build& build)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    auto number = [](const std::string& part, uint32_t& value) {
        if (part.empty())
            return false;
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hexadecimal and, with a leading 0, octal. The minus check is
        // needed because strtoull would otherwise negate the value and wrap it. For example,
        // "0x1A2B:4096" gives crc 6699 and length 4096.
        unsigned long long parsed = std::strtoull(part.c_str(), &end, 0);
        if (*end != '\0' || part[0] == '-' || parsed > UINT32_MAX)
            return false;
        value = static_cast<uint32_t>(parsed);
        return true;
    };
    return number(text.substr(0, colon), build.crc) && number(text.substr(colon + 1), build.length);
}

} // namespace server
