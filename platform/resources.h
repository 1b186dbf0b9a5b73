// Resources by type and id, as compiled into the executable. Resources made at
// build time are embedded as byte arrays (resources/); tests may register
// fixtures of their own, which take precedence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ResourceType { RcData, Bitmap, Wave };

struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The bytes of a resource, or an empty result when there is none. The bytes
// stay valid for the whole run (fixtures: until unregistered).
ResourceBytes findResource(ResourceType type, int id);

// Fixture registration; the bytes are copied.
void registerResource(ResourceType type, int id, const std::vector<uint8_t>& bytes);
void unregisterResource(ResourceType type, int id);

// The table compiled into the program; installed once by the entry points.
struct EmbeddedResource {
    ResourceType type;
    int id;
    const uint8_t* data;
    size_t size;
};
void installEmbeddedResources(const EmbeddedResource* table, size_t count);

// Whole-file read for the file-path fallback of resource readers.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);

} // namespace platform
