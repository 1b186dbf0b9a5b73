/*
 * Stores the game's settings as named values under one registry key, keeping dwords as four
 * little-endian bytes and strings with their terminating zero. open must succeed before reads
 * return values or writes do anything, and every string read comes back in the same member buffer.
 */
#include "text/settings.h"

#include <cstring>
#include <vector>

namespace text {

bool Settings::open(const std::string& path)
{
    key_ = platform::registry().createKey(path);
    return key_ != nullptr;
}

uint32_t Settings::getDword(const char* name)
{
    std::vector<uint8_t> bytes;
    if (!key_ || !key_->readValue(name, bytes) || bytes.size() > 4)
        return 0;
    // A shorter value fills the low bytes; the rest stays 0.
    uint32_t value = 0;
    // Byte i lands at bits 8i and up: the bytes {0x2C, 0x01} give 0x012C, which is 300.
    for (size_t i = 0; i < bytes.size(); ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

const char* Settings::getString(const char* name)
{
    std::vector<uint8_t> bytes;
    if (!key_ || !key_->readValue(name, bytes) || bytes.size() > sizeof stringBuffer_)
        return nullptr;
    // A value without its terminator must still leave room for one.
    bool terminated = !bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr;
    // A 1024-byte value with no zero in it would fill the whole buffer and leave no terminator.
    if (!terminated && bytes.size() == sizeof stringBuffer_)
        return nullptr;
    // Zeroing first ends a shorter value, and an empty value reads back as an empty string.
    std::memset(stringBuffer_, 0, sizeof stringBuffer_);
    if (!bytes.empty())
        std::memcpy(stringBuffer_, bytes.data(), bytes.size());
    return stringBuffer_;
}

bool Settings::setDword(const char* name, uint32_t value)
{
    if (!key_)
        return false;
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return key_->writeValue(name, platform::ValueType::Dword, bytes);
}

bool Settings::setString(const char* name, const char* value)
{
    if (!key_)
        return false;
    size_t length = std::strlen(value);
    // The length + 1 bytes include the terminating zero.
    std::vector<uint8_t> bytes(value, value + length + 1);
    return key_->writeValue(name, platform::ValueType::String, bytes);
}

Settings& settings()
{
    static Settings store;
    return store;
}

std::string settingsKeyPath(const std::string& title)
{
    // For example, the title "Ice Game" yields the fixed prefix followed by "Ice_Game".
    std::string path = "SOFTWARE\\tolvar\\" + title;
    for (char& c : path) {
        if (c == ' ')
            c = '_';
    }
    return path;
}

} // namespace text
