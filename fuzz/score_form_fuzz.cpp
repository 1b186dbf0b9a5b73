// The body of the game's score post, through the server's form decoder and
// its judge. A form that decodes must decode the same again after the game's
// own encoder has written it back, and the verdict must follow from the
// decoded values.
#include "online/computer_id.h"
#include "server/judging.h"
#include "server/score_form.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The game prints its unsigned play times with "%d".
std::string asGamePrintsIt(int64_t playMs)
{
    // The value is cut to 32 bits and read as signed: 3 000 000 000 is written as -1294967296,
    // which the decoder must read back to 3 000 000 000.
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(playMs)));
}

// Writes the decoded post back in the game's field order, f1 to ff with fg, fh and fi left empty,
// passing every value but gameId through encodeField.
std::string rewritten(const server::ScorePost& post)
{
    using online::encodeField;
    return "f1=" + encodeField(post.userName) + "&f2=" + std::to_string(post.gameId) +
           "&f3=" + encodeField(post.password) + "&f4=" + encodeField(std::to_string(post.score)) +
           "&f5=" + encodeField(asGamePrintsIt(post.bestPlayMs)) +
           "&f5b=" + encodeField(asGamePrintsIt(post.totalPlayMs)) +
           "&f6=" + encodeField(std::to_string(post.cpuSpeed)) + "&f7=" + encodeField(post.system) +
           "&f8=" + encodeField(std::to_string(post.programCrc)) +
           "&f9=" + encodeField(std::to_string(post.programLength)) + "&fa=" + encodeField(post.scoreAndName) +
           "&fb=" + encodeField(std::to_string(post.lengthPlusScore)) + "&fc=" + encodeField(post.computerId) +
           "&fd=" + encodeField(std::to_string(post.team)) +
           "&fe=" + encodeField(std::to_string(post.storageWords[0])) +
           "&ff=" + encodeField(std::to_string(post.storageWords[1])) + "&fg=&fh=&fi=";
}

// Compares every field that rewritten writes.
bool same(const server::ScorePost& a, const server::ScorePost& b)
{
    return a.userName == b.userName && a.password == b.password && a.gameId == b.gameId && a.score == b.score &&
           a.bestPlayMs == b.bestPlayMs && a.totalPlayMs == b.totalPlayMs && a.cpuSpeed == b.cpuSpeed &&
           a.system == b.system && a.programCrc == b.programCrc && a.programLength == b.programLength &&
           a.scoreAndName == b.scoreAndName && a.lengthPlusScore == b.lengthPlusScore && a.computerId == b.computerId &&
           a.team == b.team && a.storageWords[0] == b.storageWords[0] && a.storageWords[1] == b.storageWords[1];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    std::string problem;
    std::optional<server::ScorePost> post = server::parseScoreForm(body, problem);
    if (!post) {
        // A rejected body must come with a reason.
        if (problem.empty())
            std::abort();
        return 0;
    }
    // Decoded play times and program CRC must lie within the unsigned 32-bit range.
    if (post->bestPlayMs < 0 || post->bestPlayMs > UINT32_MAX || post->totalPlayMs < 0 ||
        post->totalPlayMs > UINT32_MAX || post->programCrc < 0 || post->programCrc > UINT32_MAX)
        std::abort();

    std::string again;
    // The round trip must decode and give back the same post.
    std::optional<server::ScorePost> reread = server::parseScoreForm(rewritten(*post), again);
    if (!reread || !same(*post, *reread))
        std::abort();

    server::JudgingRules anyBuild;
    // oneBuild accepts a single build, so only it can add UnknownBuild.
    server::JudgingRules oneBuild;
    oneBuild.acceptedBuilds.insert({3395655888u, 3});
    uint32_t flags = server::judgeScore(*post, anyBuild);
    uint32_t strict = server::judgeScore(*post, oneBuild);
    // Default rules must never set UnknownBuild or any bit from 128 up, and the strict verdict may
    // differ from them only in UnknownBuild.
    if (flags >= 128 || (flags & server::UnknownBuild) || (strict & ~server::UnknownBuild) != flags)
        std::abort();
    // Each of these flags must be set exactly when its condition holds: a team of 12 sets
    // TeamOutOfRange, a score of -1 sets TamperFlag.
    if (((flags & server::TamperFlag) != 0) != (post->score < 0) ||
        ((flags & server::WrongGameId) != 0) != (post->gameId != server::GameId) ||
        ((flags & server::TeamOutOfRange) != 0) != (post->team < 0 || post->team > 11) ||
        ((flags & server::ImplausibleScore) != 0) != (post->score > server::plausibleScoreLimit(post->bestPlayMs)))
        std::abort();
    // A verdict has names exactly when it has flags.
    if (server::verdictNames(strict).empty() != (strict == 0))
        std::abort();
    return 0;
}
