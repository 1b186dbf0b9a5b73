// The desktop shell: opening an address in whatever handles it, or starting a
// program with one parameter. Results follow the Windows shell: above 32 is
// success, 32 or less an error code. Texts are Windows-1252 bytes.
#pragma once

#include <string>

namespace platform {

enum : int {
    ShellFileNotFound = 2,   // no such program
    ShellNoAssociation = 31, // nothing handles the address
    ShellStarted = 42,       // what the backends answer on success
};

inline bool shellSucceeded(int result)
{
    return result > 32;
}

class Shell {
public:
    virtual ~Shell() = default;
    virtual int open(const std::string& address) = 0;
    virtual int start(const std::string& program, const std::string& parameter) = 0;
};

// The backends install themselves here (Qt for the game, headless for tests).
Shell& shell();
void setShell(Shell* shell);

int shellOpen(const std::string& address);
int shellStart(const std::string& program, const std::string& parameter);

} // namespace platform
