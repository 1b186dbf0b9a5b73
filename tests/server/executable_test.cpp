// puckvale-server as an operator runs it: its command line, what it prints,
// and a SIGTERM that loses nothing.
#include "game_form.h"
#include "scratch_folder.h"
#include "server/storage.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program running with its output on a pipe.
class ServerProcess {
public:
    // Both stdout and stderr go into one pipe, read through a FILE*. If pipe() fails, pid stays -1
    // and output null, so line() returns "".
    explicit ServerProcess(std::vector<std::string> arguments)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            // The argument strings live in the child's copy of arguments until execv replaces the
            // process.
            std::vector<char*> argv{const_cast<char*>(PUCKVALE_SERVER_PROGRAM)};
            for (std::string& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails.
            _exit(127);
        }
        // The parent closes the write end, so fgets sees end-of-file once the server's copies are
        // closed.
        close(out[1]);
        output = fdopen(out[0], "r");
    }
    ~ServerProcess()
    {
        // Kills only a process whose exit code was never collected.
        if (pid > 0 && !finished) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output)
            std::fclose(output);
    }

    std::string line()
    {
        char text[1024];
        // Reads one line of up to 1023 chars, newline included. It returns "" only at end-of-file
        // or on error, so rest() stops there and not at a blank line.
        return output && std::fgets(text, sizeof text, output) ? text : "";
    }
    std::string rest()
    {
        std::string all;
        for (std::string l = line(); !l.empty(); l = line())
            all += l;
        return all;
    }
    int exitCode()
    {
        int status = 0;
        waitpid(pid, &status, 0);
        finished = true;
        // -1 when the process ended by a signal rather than by exiting.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
    FILE* output = nullptr;
    bool finished = false;
};

TEST(ServerProgramTest, HelpAndBadCommandLines)
{
    // The output is read to the end before waiting, so a child that fills the pipe cannot block
    // against waitpid.
    ServerProcess help({"--help"});
    std::string text = help.rest();
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_NE(text.find("--accept-build CRC:LENGTH"), std::string::npos);
    EXPECT_NE(text.find("puckvale-server outbox"), std::string::npos);

    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--port", "70000"}, {"--accept-build", "12"}, {"--frobnicate", "1"}, {"--db"}}) {
        ServerProcess wrong(bad);
        std::string message = wrong.rest();
        EXPECT_EQ(wrong.exitCode(), 2) << bad[0];
        EXPECT_NE(message.find("--help"), std::string::npos) << message;
    }
}

TEST(ServerProgramTest, SaysWhereItListensAndStopsOnSigtermWithNothingLost)
{
    server_test::ScratchFolder folder;
    std::string db = folder.file("scores.sqlite3");
    // With port 0 the listening port is not fixed in advance; it is read from the server's first
    // line.
    ServerProcess process({"--port", "0", "--db", db, "--rate-limit", "0"});
    std::string listening = process.line();
    std::string database = process.line();
    ASSERT_EQ(listening.rfind("puckvale-server: listening on http://127.0.0.1:", 0), 0u) << listening;
    EXPECT_EQ(database, "puckvale-server: database SQLite " + db + " (schema version 1)\n");
    // Takes the digits after the last colon; for example, "...127.0.0.1:43121\n" gives 43121,
    // since stoi stops at the newline.
    int port = std::stoi(listening.substr(listening.rfind(':') + 1));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    std::string origin = "http://127.0.0.1:" + std::to_string(port);
    auto signedUp =
        client.Post("/signup", {{"Origin", origin}}, "email=anna%40example.org&password=secret1&repeat=secret1",
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(signedUp);
    ASSERT_EQ(signedUp->status, 200);
    auto scored = client.Post("/r0005.asp", server_test::GameForm().body(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(scored);
    EXPECT_EQ(scored->body, "0\n1");
    auto reminded = client.Post("/getpass.asp", {{"Origin", origin}}, "mail=anna%40example.org",
                                "application/x-www-form-urlencoded");
    ASSERT_TRUE(reminded);

    // After SIGTERM the remaining output must be exactly the stopped line, with exit code 0.
    // Reopening the database then shows the score was kept.
    kill(process.pid, SIGTERM);
    EXPECT_EQ(process.rest(), "puckvale-server: stopped\n");
    EXPECT_EQ(process.exitCode(), 0);

    std::string problem;
    server::Storage storage(server::openSqliteDatabase(db, problem));
    EXPECT_EQ(storage.scoreCount(), 1);

    // The outbox command lists the stored mail; the reminder requested above must show up with a
    // reset link on the same origin.
    ServerProcess outbox({"outbox", "--db", db});
    std::string listed = outbox.rest();
    EXPECT_EQ(outbox.exitCode(), 0);
    EXPECT_NE(listed.find("To: anna@example.org"), std::string::npos) << listed;
    EXPECT_NE(listed.find(origin + "/reset?token="), std::string::npos) << listed;
}

} // namespace
