// The real desktop shell, with a stand-in "xdg-open" first on the search path.
#include "platform/qt/qt_shell.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class QtShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir.path().toStdString() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // A handler that notes its argument, complains on both outputs with it,
    // and ends with the exit status after the delay.
    void handler(const char* name, int exitStatus, const char* delay = "0")
    {
        std::string path = dir.path().toStdString() + "/" + name;
        std::ofstream script(path);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted() << "'\necho \"opening $1\"\necho \"failed $1\" >&2\n"
               << "sleep " << delay << "\nexit " << exitStatus << "\n";
        script.close();
        chmod(path.c_str(), 0755);
    }
    std::string noted() const { return dir.path().toStdString() + "/noted"; }
    std::string readNoted() const
    {
        // The handler may still be writing when a started program is not waited for.
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(noted());
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty())
                return text.str();
            std::this_thread::sleep_for(10ms);
        }
        return {};
    }

    QTemporaryDir dir;
    std::string savedPath;
    platform::QtShell shell;
};

// What the program writes on its error output while f runs.
template <typename F> std::string errorOutputOf(F f)
{
    std::fflush(stderr);
    int saved = dup(2);
    char name[] = "/tmp/puckvale-stderr-XXXXXX";
    int file = mkstemp(name);
    dup2(file, 2);
    f();
    std::this_thread::sleep_for(200ms); // a child's late complaints
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    close(file);
    unlink(name);
    return text.str();
}

TEST_F(QtShellTest, TheHandlersVerdictDecidesAndNothingOfTheAddressIsPrinted)
{
    const std::string address = "http://www.tolvar.example/user/default.asp?loginname=anna%40x&loginpassword=pw";
    struct Case {
        int exitStatus;
        const char* delay;
        int expected;
    };
    for (const Case& c : {Case{0, "0", platform::ShellStarted}, Case{4, "0", platform::ShellNoAssociation},
                          Case{3, "5", platform::ShellStarted}}) {
        SCOPED_TRACE(c.exitStatus);
        std::remove(noted().c_str());
        handler("xdg-open", c.exitStatus, c.delay);
        shell.handlerVerdictTime = 500ms;
        int result = 0;
        auto start = std::chrono::steady_clock::now();
        std::string printed = errorOutputOf([&] { result = shell.open(address); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s); // a lingering handler is not waited for
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(readNoted(), address);
        EXPECT_EQ(printed.find("loginpassword"), std::string::npos) << printed;
    }
}

TEST_F(QtShellTest, StartsAProgramFromTheSearchPathOrSaysItIsMissing)
{
    handler("netscape", 0);
    EXPECT_EQ(shell.start("netscape", "http://a.example/?x=1"), platform::ShellStarted);
    EXPECT_EQ(readNoted(), "http://a.example/?x=1");
    EXPECT_EQ(shell.start("puckvale-no-such-browser", "http://a.example/"), platform::ShellFileNotFound);
    std::remove((dir.path().toStdString() + "/xdg-open").c_str());
    setenv("PATH", dir.path().toStdString().c_str(), 1); // no xdg-open anywhere
    EXPECT_EQ(shell.open("http://a.example/"), platform::ShellNoAssociation);
}

} // namespace
