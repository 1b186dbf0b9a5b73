// The desktop shell: addresses go to the desktop's URL handler (xdg-open),
// programs are started detached and never waited for. Their output goes
// nowhere: the addresses carry what the player typed, and a browser's
// complaints must not print them.
#pragma once

#include "platform/shell.h"

#include <chrono>

namespace platform {

class QtShell final : public Shell {
public:
    int open(const std::string& address) override;
    int start(const std::string& program, const std::string& parameter) override;

    // How long the handler is waited for to say whether it failed; one that is
    // still running then has started a browser (some stay until it closes).
    std::chrono::milliseconds handlerVerdictTime{1500};
};

} // namespace platform
