// The desktop shell over Qt: addresses go to the desktop's URL handler,
// programs are started detached and never waited for.
#pragma once

#include "platform/shell.h"

namespace platform {

class QtShell final : public Shell {
public:
    int open(const std::string& address) override;
    int start(const std::string& program, const std::string& parameter) override;
};

} // namespace platform
