/*
 * Converts between Windows-1252 bytes and UTF-8. A byte outside 0x80-0x9F has the code point equal
 * to its value; bytes in that range go through highControls in both directions. utf8FromCp1252
 * gives output for every byte. cp1252FromUtf8 writes '?' wherever a sequence is cut short or its
 * character has no byte.
 */
#include "platform/cp1252.h"

#include <cstdint>

namespace platform {
namespace {

// 0x80-0x9F differ from Latin-1; 0 marks the five undefined bytes.
const uint16_t highControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t codePointOf(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        uint16_t cp = highControls[byte - 0x80];
        // A zero entry becomes U+FFFD, the replacement character.
        return cp ? cp : 0xFFFD;
    }
    return byte;
}

void appendUtf8(std::string& out, uint32_t cp)
{
    // Three bytes are always enough, because every code point here is a byte value or a table
    // entry, all below 0x10000. For example, 0xE9 gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string utf8FromCp1252(const std::string& text)
{
    std::string out;
    // Reserves room for the text to grow by a quarter; more growth reallocates.
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text)
        appendUtf8(out, codePointOf(c));
    return out;
}

std::string cp1252FromUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        size_t length;
        // The lead byte alone sets the length; each following byte adds its low six bits.
        if (c < 0x80) {
            cp = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            length = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut short by the end of the text gives one '?' and ends the conversion.
        if (i + length > text.size()) {
            out += '?';
            break;
        }
        for (size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // These code points map to the byte of the same value. Code points 0x80-0x9F fall through
        // to the table search, where no entry matches them, so they become '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k) {
            if (highControls[k] == cp) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += byte;
    }
    return out;
}

} // namespace platform
