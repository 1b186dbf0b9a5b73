/*
 * Opens addresses and starts programs as child processes, with no output. spawnQuietly starts the
 * program from the search path with all three standard streams on /dev/null. open waits a short
 * time for xdg-open's exit status to decide the result. Processes still running are handed to
 * reapLater, a detached thread that collects their exit.
 */
#include "platform/qt/qt_shell.h"

#include "platform/cp1252.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Starts the program found on the search path with its input and output on
// /dev/null; -1 when it cannot be started.
pid_t spawnQuietly(const std::string& program, const std::string& parameter)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string programText = utf8FromCp1252(program);
    std::string parameterText = utf8FromCp1252(parameter);
    // The program's name is argv[0] and the parameter is the one argument, even when it is empty.
    std::vector<char*> argv = {programText.data(), parameterText.data(), nullptr};
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A non-zero return from posix_spawnp means the child never started.
    return failed ? -1 : pid;
}

// The program runs on by itself; its exit is collected whenever it comes.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        // Waiting removes the child's zombie entry. The thread is detached, so nothing waits on
        // it.
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace

int QtShell::open(const std::string& address)
{
    pid_t pid = spawnQuietly("xdg-open", address);
    if (pid < 0)
        return ShellNoAssociation;
    auto deadline = std::chrono::steady_clock::now() + handlerVerdictTime;
    // Polls every 10 ms until the deadline; the default handlerVerdictTime allows about 150
    // checks.
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ShellStarted : ShellNoAssociation;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reapLater(pid);
    // The handler is still running at the deadline, so it is taken to have started a browser.
    return ShellStarted;
}

int QtShell::start(const std::string& program, const std::string& parameter)
{
    pid_t pid = spawnQuietly(program, parameter);
    // The program could not be started, for example because it is not on the search path.
    if (pid < 0)
        return ShellFileNotFound;
    reapLater(pid);
    return ShellStarted;
}

} // namespace platform
