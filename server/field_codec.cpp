/*
 * Reverses the game's field encoding: pairs of hexadecimal digits become bytes, each XORed with
 * the key byte for its position.
 */
#include "server/field_codec.h"

#include <cstdint>

namespace server {
namespace {

// Must stay the game's key; the tests check a round trip through its encoder.
constexpr uint8_t FieldKey[8] = {0x3C, 0xA5, 0x0E, 0x71, 0xD2, 0x4B, 0x98, 0x16};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<std::string> decodeField(const std::string& encoded)
{
    // An odd count cannot form whole pairs. Empty input gives an empty value.
    if (encoded.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(encoded.size() / 2);
    for (size_t i = 0; i < encoded.size(); i += 2) {
        int high = hexDigit(encoded[i]);
        int low = hexDigit(encoded[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The key position is the byte index modulo 8: the pair at i = 18 is byte 9 and uses key
        // byte 1. Lower-case digits are accepted too.
        text += static_cast<char>(static_cast<uint8_t>(high << 4 | low) ^ FieldKey[(i / 2) % 8]);
    }
    return text;
}

} // namespace server
