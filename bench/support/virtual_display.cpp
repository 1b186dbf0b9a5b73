/*
 * Uses DISPLAY when set and non-empty; otherwise picks a display number with no lock file or
 * socket, forks Xvfb on it, waits for its socket and exports DISPLAY. The destructor terminates
 * and reaps only a server this object started.
 */
#include "bench/support/virtual_display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace benchsupport {
namespace {

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

bool VirtualDisplay::ensure()
{
    if (const char* given = std::getenv("DISPLAY"); given && *given) {
        name_ = given;
        return true;
    }
    // A display number nobody holds: no lock file and no socket.
    int number = 90 + static_cast<int>(getpid() % 400);
    // Candidates run from 90 to 489, starting at the pid's offset and wrapping: pid 1234 starts at
    // :124.
    for (int tries = 0; tries < 400; ++tries, number = 90 + (number - 90 + 1) % 400) {
        if (!exists("/tmp/.X" + std::to_string(number) + "-lock") &&
            !exists("/tmp/.X11-unix/X" + std::to_string(number)))
            break;
    }
    const std::string display = ":" + std::to_string(number);
    server_ = fork();
    if (server_ < 0) {
        server_ = 0;
        return false;
    }
    if (server_ == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // _exit skips the exit handlers the child inherited when exec fails.
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    // 100 checks 50 ms apart, about 5 s; a child that has exited ends the wait early.
    for (int waited = 0; waited < 100; ++waited) {
        if (exists(socket)) {
            name_ = display;
            setenv("DISPLAY", display.c_str(), 1);
            return true;
        }
        if (waitpid(server_, nullptr, WNOHANG) == server_) {
            server_ = 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

VirtualDisplay::~VirtualDisplay()
{
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

} // namespace benchsupport
