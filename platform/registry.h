// A persistent key of named values, in the registry's terms: a path such as
// "SOFTWARE\tolvar\Puckvale" and values of type DWORD, SZ or BINARY. The values
// come back as the registry would give them: 4 little-endian bytes for a DWORD,
// the text and its terminating zero for an SZ, the bytes as stored for a BINARY.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ValueType { Dword, String, Binary };

class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // False when the value is absent or cannot be read.
    virtual bool readValue(const std::string& name, std::vector<uint8_t>& bytes) = 0;
    // False when the value cannot be stored.
    virtual bool writeValue(const std::string& name, ValueType type, const std::vector<uint8_t>& bytes) = 0;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Creates or opens the key; null when it cannot be opened for writing.
    virtual std::unique_ptr<RegistryKey> createKey(const std::string& path) = 0;
};

// The process-wide registry; an in-memory one unless a backend installs another.
Registry& registry();
void setRegistry(Registry* registry);

} // namespace platform
