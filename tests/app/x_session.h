// A private X display with a real window manager for tests that drive the
// game with real X events: Xvfb on a display number it picks itself, openbox
// on it, both stopped when the session ends.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

class XSession {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession() { stop(); }

    // Empty when the session runs, else why it does not.
    std::string start(const std::string& screen = "1920x1080x24")
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl"}) {
            if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
                return std::string(tool) + " is not installed";
        }
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return "no pipe";
        server_ = fork();
        if (server_ == 0) {
            close(pipeEnds[0]);
            quietOutput();
            std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string number;
        pollfd wait{pipeEnds[0], POLLIN, 0};
        char c;
        while (::poll(&wait, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (number.empty())
            return "Xvfb did not start";
        display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        manager_ = fork();
        if (manager_ == 0) {
            quietOutput();
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The window manager is there once it answers for the display.
        for (int i = 0; i < 100; ++i) {
            if (run("wmctrl -m") == 0)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "openbox did not start";
    }

    void stop()
    {
        for (pid_t* child : {&manager_, &server_}) {
            if (*child > 0) {
                kill(*child, SIGTERM);
                waitpid(*child, nullptr, 0);
                *child = -1;
            }
        }
    }

    // A shell command on the display, its output thrown away; its exit status.
    static int run(const std::string& command)
    {
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts a shell command on the display and returns at once.
    static void launch(const std::string& command) { std::system(("(" + command + ") >/dev/null 2>&1 &").c_str()); }

    std::string display;

private:
    // In a child before exec: no output, and gone with the test even when
    // the test dies without stopping the session.
    static void quietOutput()
    {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
    }

    pid_t server_ = -1;
    pid_t manager_ = -1;
};

} // namespace testing_support
