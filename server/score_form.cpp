/*
 * Turns the game's score form into a ScorePost. The body is split on '&' and '=', and each name in
 * FieldNames must appear exactly once. Every field except f2 passes through decodeField. The
 * numeric fields are then read as whole decimal strings within a range. The first problem found
 * ends the parse and is described in problem.
 */
#include "server/score_form.h"

#include "server/field_codec.h"

#include <array>
#include <charconv>
#include <map>

namespace server {
namespace {

constexpr std::array<const char*, 19> FieldNames = {"f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9",
                                                    "fa", "fb", "fc", "fd", "fe", "ff",  "fg", "fh", "fi"};

std::optional<int64_t> decimal(const std::string& text, int64_t lowest, int64_t highest)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12" passes, while "12x" and "" fail, as does any value
    // outside lowest..highest.
    if (text.empty() || error != std::errc() || stop != end || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The game prints its unsigned play times with "%d", so a long one arrives negative.
int64_t unsigned32(int64_t value)
{
    // Adds 2^32 to a negative value. For example, a time of 3000000000 ms printed as -1294967296
    // comes back as 3000000000.
    return value < 0 ? value + (int64_t(1) << 32) : value;
}

} // namespace

std::optional<ScorePost> parseScoreForm(const std::string& body, std::string& problem)
{
    std::map<std::string, std::string> values;
    size_t start = 0;
    // The <= lets an empty body, or a trailing '&', yield one empty piece. A piece without '='
    // gets an empty value, so "a=1&b" gives a as 1 and b as empty.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        std::string piece = body.substr(start, end - start);
        size_t equals = piece.find('=');
        std::string name = piece.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : piece.substr(equals + 1);
        // A repeated name rejects the whole form; this includes a second empty piece, as in
        // "a=1&&b=2&".
        if (!values.emplace(name, value).second) {
            problem = "field " + name + " repeated";
            return std::nullopt;
        }
        start = end + 1;
    }

    std::map<std::string, std::string> text;
    for (const char* name : FieldNames) {
        auto found = values.find(name);
        if (found == values.end()) {
            problem = std::string("field ") + name + " missing";
            return std::nullopt;
        }
        // f2, the game id, arrives plain and is read as a number as it stands.
        if (std::string(name) == "f2") {
            text[name] = found->second;
            continue;
        }
        std::optional<std::string> decoded = decodeField(found->second);
        if (!decoded) {
            problem = std::string("field ") + name + " not decodable";
            return std::nullopt;
        }
        text[name] = *decoded;
    }

    constexpr int64_t I32Min = INT32_MIN, I32Max = INT32_MAX, U32Max = UINT32_MAX;
    ScorePost post;
    post.userName = text["f1"];
    post.password = text["f3"];
    post.system = text["f7"];
    post.scoreAndName = text["fa"];
    post.computerId = text["fc"];
    struct Number {
        const char* name;
        int64_t* target;
        int64_t lowest, highest;
    };
    // The CRC and length are unsigned 32-bit values. Every other number must fit a signed 32-bit
    // int, play times included, because they arrive as signed text and are widened afterwards.
    const Number numbers[] = {
        {"f2", &post.gameId, I32Min, I32Max},
        {"f4", &post.score, I32Min, I32Max},
        {"f5", &post.bestPlayMs, I32Min, I32Max},
        {"f5b", &post.totalPlayMs, I32Min, I32Max},
        {"f6", &post.cpuSpeed, I32Min, I32Max},
        {"f8", &post.programCrc, 0, U32Max},
        {"f9", &post.programLength, 0, U32Max},
        {"fb", &post.lengthPlusScore, I32Min, I32Max},
        {"fd", &post.team, I32Min, I32Max},
        {"fe", &post.storageWords[0], I32Min, I32Max},
        {"ff", &post.storageWords[1], I32Min, I32Max},
    };
    for (const Number& n : numbers) {
        std::optional<int64_t> value = decimal(text[n.name], n.lowest, n.highest);
        if (!value) {
            problem = std::string("field ") + n.name + " is not a number";
            return std::nullopt;
        }
        *n.target = *value;
    }
    post.bestPlayMs = unsigned32(post.bestPlayMs);
    post.totalPlayMs = unsigned32(post.totalPlayMs);
    return post;
}

} // namespace server
