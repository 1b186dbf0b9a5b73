// The four values the game keeps between runs ("language", "sponsor",
// "time", "lastLogin"), in one key of its own.
#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace text {

class Settings {
public:
    // Creates or opens the key; a key that cannot be opened leaves the store
    // closed, where reads give the defaults and writes fail silently.
    bool open(const std::string& path);
    void close() { key_.reset(); }

    // 0 when closed, absent, or longer than 4 bytes.
    uint32_t getDword(const char* name);
    // Null when closed, absent or too long; valid until the next getString.
    const char* getString(const char* name);
    bool setDword(const char* name, uint32_t value);
    bool setString(const char* name, const char* value);

private:
    std::unique_ptr<platform::RegistryKey> key_;
    char stringBuffer_[1024] = {};
};

Settings& settings();

// "SOFTWARE\tolvar\" and the program title, with every blank an underscore.
std::string settingsKeyPath(const std::string& title);

} // namespace text
