/*
 * Reads big-endian values forward from position_ over one of three byte sources: an embedded
 * RCDATA resource, a file held in fileBytes_, or memory owned by the caller. Only file bytes are
 * owned here; the other two are only pointed at. Each open ends with reset, so reading starts at
 * byte 0. Reading past the end returns zeros and sets atEnd_ instead of touching memory beyond
 * size_.
 */
#include "gfx/resource_reader.h"

#include "platform/resources.h"

#include <cstdlib>
#include <cstring>

namespace gfx {

bool ResourceReader::open(int id)
{
    platform::ResourceBytes found = platform::findResource(platform::ResourceType::RcData, id);
    if (!found)
        return false;
    // The buffer from an earlier file open is released, since data_ no longer points into it.
    fileBytes_.clear();
    data_ = found.data;
    size_ = found.size;
    fromResource_ = true;
    reset();
    return true;
}

bool ResourceReader::open(const std::string& name)
{
    // Example: "#12" opens resource 12. "#12x", an id above 0xFFFF or a missing resource falls
    // through to a file with that literal name.
    if (name.size() > 1 && name[0] == '#') {
        char* end = nullptr;
        long id = std::strtol(name.c_str() + 1, &end, 10);
        if (end && *end == '\0' && id >= 0 && id <= 0xFFFF && open(static_cast<int>(id)))
            return true;
    }
    std::vector<uint8_t> bytes;
    // An empty file counts as failure, while openBytes accepts zero bytes.
    if (!platform::readWholeFile(name, bytes) || bytes.empty())
        return false;
    fileBytes_ = std::move(bytes);
    data_ = fileBytes_.data();
    size_ = fileBytes_.size();
    fromResource_ = false;
    reset();
    return true;
}

void ResourceReader::openBytes(const uint8_t* bytes, size_t length)
{
    fileBytes_.clear();
    data_ = bytes;
    // A null pointer gives an empty reader that is at its end from the start.
    size_ = bytes ? length : 0;
    fromResource_ = true;
    reset();
}

void ResourceReader::reset()
{
    position_ = 0;
    atEnd_ = size_ == 0;
}

const uint8_t* ResourceReader::currentPointer() const
{
    return data_ ? data_ + position_ : nullptr;
}

uint8_t ResourceReader::readByte()
{
    if (position_ >= size_) {
        atEnd_ = true;
        return 0;
    }
    return data_[position_++];
}

uint16_t ResourceReader::readU16()
{
    // The high byte comes first: bytes 0x12 0x34 read as 0x1234.
    const uint8_t high = readByte();
    const uint8_t low = readByte();
    return static_cast<uint16_t>((high << 8) | low);
}

bool ResourceReader::expectString(const char* text)
{
    // The length includes the terminating zero. It is checked against remaining() before the
    // compare, and on a mismatch neither position_ nor atEnd_ changes.
    const size_t length = std::strlen(text) + 1;
    if (remaining() < length || std::memcmp(data_ + position_, text, length) != 0)
        return false;
    position_ += length;
    return true;
}

void ResourceReader::skip(size_t count)
{
    // A skip of more than remaining() stops at the end and sets atEnd_; a skip of exactly
    // remaining() does not set it.
    if (count > remaining()) {
        position_ = size_;
        atEnd_ = true;
        return;
    }
    position_ += count;
}

} // namespace gfx
