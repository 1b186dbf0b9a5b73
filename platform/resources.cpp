/*
 * Looks resources up by type and id in two places. The first is a table of registered fixtures,
 * copied in and keyed by the pair, which findResource always searches first. The second is the
 * embedded table, installed by pointer and searched in order. readWholeFile reads a file into a
 * vector for callers that fall back to a path.
 */
#include "platform/resources.h"

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace platform {
namespace {

using Key = std::pair<int, int>;

Key keyOf(ResourceType type, int id)
{
    return {static_cast<int>(type), id};
}

std::map<Key, std::vector<uint8_t>>& fixtures()
{
    static std::map<Key, std::vector<uint8_t>> table;
    return table;
}

const EmbeddedResource* embedded = nullptr;
size_t embeddedCount = 0;

} // namespace

ResourceBytes findResource(ResourceType type, int id)
{
    auto& table = fixtures();
    auto it = table.find(keyOf(type, id));
    if (it != table.end())
        return {it->second.data(), it->second.size()};
    // A linear search where the first entry with matching type and id wins, so a duplicate later
    // in the table is never returned.
    for (size_t i = 0; i < embeddedCount; ++i) {
        if (embedded[i].type == type && embedded[i].id == id)
            return {embedded[i].data, embedded[i].size};
    }
    return {};
}

void registerResource(ResourceType type, int id, const std::vector<uint8_t>& bytes)
{
    // operator[] makes the entry for a new key, so registering the same type and id again replaces
    // the earlier bytes.
    auto& stored = fixtures()[keyOf(type, id)];
    stored = bytes;
    // A registered empty resource must still be found.
    if (stored.empty())
        stored.reserve(1);
}

void unregisterResource(ResourceType type, int id)
{
    fixtures().erase(keyOf(type, id));
}

void installEmbeddedResources(const EmbeddedResource* table, size_t count)
{
    // The table is kept by pointer, not copied: it must outlive every lookup, and a later call
    // replaces it.
    embedded = table;
    embeddedCount = count;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    long size = std::ftell(file.get());
    // An empty file (size 0) or a failed ftell (-1) gives false here, before out is resized.
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    out.resize(static_cast<size_t>(size));
    return std::fread(out.data(), 1, out.size(), file.get()) == out.size();
}

} // namespace platform
