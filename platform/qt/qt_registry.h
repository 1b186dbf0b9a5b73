// The settings store over QSettings: one INI file in the user's config folder.
#pragma once

#include "platform/registry.h"

namespace platform {

// Registry keys as INI files in the user's configuration folder: the key
// "SOFTWARE\<organisation>\<application>" is the file of that organisation
// and application.
class QtRegistry final : public Registry {
public:
    std::unique_ptr<RegistryKey> createKey(const std::string& path) override;
};

} // namespace platform
