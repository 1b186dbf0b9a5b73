// An in-memory registry for tests and tools. It can be told to refuse
// opening, to stand for a store that cannot be written.
#pragma once

#include "platform/registry.h"

#include <map>

namespace platform {

class HeadlessRegistry final : public Registry {
public:
    std::unique_ptr<RegistryKey> createKey(const std::string& path) override;

    bool refuseOpen = false;
    // path -> name -> (type, bytes)
    std::map<std::string, std::map<std::string, std::pair<ValueType, std::vector<uint8_t>>>> keys;
};

} // namespace platform
