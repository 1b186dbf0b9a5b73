/*
 * Records each open or start request with its outcome in requests; an address fails when
 * noAddressHandler is set, and a program fails when it is listed in missingPrograms.
 */
#include "platform/headless/headless_shell.h"

namespace platform {

int HeadlessShell::open(const std::string& address)
{
    int result = noAddressHandler ? ShellNoAssociation : ShellStarted;
    requests.push_back({"", address, result});
    return result;
}

int HeadlessShell::start(const std::string& program, const std::string& parameter)
{
    int result = missingPrograms.count(program) ? ShellFileNotFound : ShellStarted;
    requests.push_back({program, parameter, result});
    return result;
}

} // namespace platform
