/*
 * Keeps registry keys as entries in the HeadlessRegistry's keys map. createKey adds the path's
 * entry unless refuseOpen is set, and each key it returns reads and writes the value map under
 * that path directly, so values outlive the key object.
 */
#include "platform/headless/headless_registry.h"

namespace platform {
namespace {

class HeadlessKey final : public RegistryKey {
public:
    HeadlessKey(HeadlessRegistry& owner, std::string path) : owner_(owner), path_(std::move(path)) {}

    bool readValue(const std::string& name, std::vector<uint8_t>& bytes) override
    {
        auto& values = owner_.keys[path_];
        auto it = values.find(name);
        if (it == values.end())
            return false;
        // Only the bytes are handed back; the stored type is not checked against anything.
        bytes = it->second.second;
        return true;
    }

    bool writeValue(const std::string& name, ValueType type, const std::vector<uint8_t>& bytes) override
    {
        owner_.keys[path_][name] = {type, bytes};
        return true;
    }

private:
    HeadlessRegistry& owner_;
    std::string path_;
};

} // namespace

std::unique_ptr<RegistryKey> HeadlessRegistry::createKey(const std::string& path)
{
    if (refuseOpen)
        return nullptr;
    keys[path]; // creating the key
    return std::make_unique<HeadlessKey>(*this, path);
}

} // namespace platform
