// A shell that starts nothing: it records every request and succeeds unless
// told that the address has no handler or that a program is missing.
#pragma once

#include "platform/shell.h"

#include <set>
#include <vector>

namespace platform {

struct ShellRequest {
    std::string program; // empty for an address opened by itself
    std::string target;  // the address, or the program's parameter
    int result = 0;
};

class HeadlessShell final : public Shell {
public:
    int open(const std::string& address) override;
    int start(const std::string& program, const std::string& parameter) override;

    bool noAddressHandler = false;
    std::set<std::string> missingPrograms;
    std::vector<ShellRequest> requests;
};

} // namespace platform
