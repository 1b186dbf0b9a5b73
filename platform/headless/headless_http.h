// A machine without an HTTP library: every load finds it missing, so the online
// functions fail the way they do where the library is not installed.
#pragma once

#include "platform/http.h"

namespace platform {

class HeadlessHttpLoader final : public HttpLoader {
public:
    HttpLibrary* load() override
    {
        ++loadAttempts;
        return nullptr;
    }

    int loadAttempts = 0;
};

} // namespace platform
