/*
 * Assembles a mono 8-bit PCM WAVE file in memory. It writes the RIFF header with a zero size, then
 * the fmt chunk, the samples and either an INFO list or a pad byte. The RIFF size is patched in
 * last, once the total length is known.
 */
#include "tools/audiogen/riff_wave.h"

#include <string>

namespace audiogen {
namespace {

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putId(std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

} // namespace

std::vector<uint8_t> makeWave(const std::vector<uint8_t>& samples, uint32_t rate, bool trailingInfo)
{
    std::vector<uint8_t> out;
    putId(out, "RIFF");
    put32(out, 0); // filled in below
    putId(out, "WAVE");

    putId(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    // One byte per frame in mono 8-bit, so the byte rate equals the sample rate.
    put32(out, rate); // bytes per second
    put16(out, 1);    // block align
    put16(out, 8);    // bits per sample

    putId(out, "data");
    put32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());

    if (trailingInfo) {
        const std::string software = "puckvale-audiogen";
        std::vector<uint8_t> text(software.begin(), software.end());
        // Always adds at least one zero and keeps the length even: 17 characters become 18 bytes,
        // 16 become 18.
        text.resize(text.size() + 2 - text.size() % 2, 0); // zero-terminated, even
        putId(out, "LIST");
        // The list size counts "INFO" (4 bytes), the ISFT header (8 bytes) and the text.
        put32(out, static_cast<uint32_t>(4 + 8 + text.size()));
        putId(out, "INFO");
        putId(out, "ISFT");
        put32(out, static_cast<uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    } else if (samples.size() % 2) {
        out.push_back(0);
    }
    // The RIFF size excludes the 8-byte "RIFF" and size field and is stored little-endian at bytes
    // 4 to 7.
    const auto riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return out;
}

} // namespace audiogen
