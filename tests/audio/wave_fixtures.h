// RIFF WAVE bytes for the tests, built chunk by chunk so that malformed
// files can be made as easily as good ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct Chunk {
    std::string id;
    std::vector<uint8_t> content;
    bool pad = true; // write the pad byte after an odd-sized content
};

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The content of a "fmt " chunk: PCM, mono, 8 bits, cut to `size` bytes.
inline std::vector<uint8_t> formatContent(uint32_t rate, size_t size = 16)
{
    std::vector<uint8_t> f{1, 0, 1, 0};
    put32(f, rate);
    put32(f, rate);
    f.insert(f.end(), {1, 0, 8, 0});
    f.resize(size, 0);
    return f;
}

inline std::vector<uint8_t> riff(const std::vector<Chunk>& chunks)
{
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        put32(body, static_cast<uint32_t>(c.content.size()));
        body.insert(body.end(), c.content.begin(), c.content.end());
        if (c.pad && c.content.size() % 2)
            body.push_back(0);
    }
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> simpleWave(const std::vector<uint8_t>& samples, uint32_t rate = 8000)
{
    return riff({{"fmt ", formatContent(rate)}, {"data", samples}});
}

} // namespace audiotest
