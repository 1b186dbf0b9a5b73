// Sequential big-endian reading of one resource, found in the embedded table
// or, failing that, read from a file of that name. Reads never go past the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

class ResourceReader {
public:
    ResourceReader() = default;
    ResourceReader(const ResourceReader&) = delete;
    ResourceReader& operator=(const ResourceReader&) = delete;

    // An RCDATA resource by id.
    bool open(int id);
    // A name: "#<id>" names a resource by id; anything else is a file path.
    bool open(const std::string& name);
    // Reads over bytes owned elsewhere (kept alive by the caller).
    void openBytes(const uint8_t* bytes, size_t length);

    void reset();
    // &data[position], or null without data.
    const uint8_t* currentPointer() const;
    // 0 with atEnd set when no byte is left.
    uint8_t readByte();
    // Big-endian; a missing byte reads as 0 and sets atEnd.
    uint16_t readU16();
    // Advances past `text` and its terminating zero when they are next.
    bool expectString(const char* text);
    void skip(size_t count);

    size_t remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    size_t size() const { return size_; }
    size_t position() const { return position_; }
    void setPosition(size_t newPosition) { position_ = newPosition < size_ ? newPosition : size_; }
    bool atEnd() const { return atEnd_; }
    bool fromResource() const { return fromResource_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    bool atEnd_ = true;
    bool fromResource_ = false;
    std::vector<uint8_t> fileBytes_;
};

} // namespace gfx
