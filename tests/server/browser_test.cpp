// A real browser on the site: headless Chromium, driven through its DevTools
// protocol on a pipe, loads the leaderboard, signs up through the form, and
// the test reads the pages' DOM.
#include "server/html.h"
#include "test_site.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Fixed path. The test skips, rather than fails, when this file is not executable.
constexpr char ChromiumProgram[] = "/usr/bin/chromium";

class Chromium {
public:
    // If either pipe fails, the constructor returns with pid_ still -1, so started() is false and
    // the test stops at its ASSERT.
    explicit Chromium(const std::string& profile)
    {
        int commands[2], replies[2];
        if (pipe(commands) != 0 || pipe(replies) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child leads its own process group, so the destructor's kill(-pid_) also reaches
            // any processes Chromium starts.
            setpgid(0, 0);
            // The protocol pipe is fds 3 (what Chromium reads) and 4 (what it writes).
            dup2(commands[0], 3);
            dup2(replies[1], 4);
            // Chromium's stdout and stderr go to /dev/null, so only the protocol pipe carries
            // data.
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            // Only originals above 4 are closed. If pipe() handed out fd 3 or 4, that descriptor
            // is now a protocol end and must stay open.
            for (int fd : {commands[0], commands[1], replies[0], replies[1], quiet}) {
                if (fd > 4)
                    close(fd);
            }
            std::string dataDir = "--user-data-dir=" + profile;
            execl(ChromiumProgram, ChromiumProgram, "--headless", "--no-sandbox", "--disable-gpu",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-crash-reporter", "--no-first-run", "--remote-debugging-pipe", dataDir.c_str(),
                  "about:blank", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves the parent's atexit handlers and stdio
            // buffers alone.
            _exit(127);
        }
        // The parent drops the child's ends, so a read on fromBrowser_ returns 0 once Chromium
        // closes its write end.
        close(commands[0]);
        close(replies[1]);
        toBrowser_ = commands[1];
        fromBrowser_ = replies[0];
    }
    ~Chromium()
    {
        // Asks for Browser.close, then polls up to 50 × 100 ms = 5 s for the exit. After that it
        // kills the whole group and reaps without blocking.
        if (pid_ > 0) {
            send("Browser.close", "{}");
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, WNOHANG);
        }
        close(toBrowser_);
        close(fromBrowser_);
    }

    // Sends a command and waits for its reply; empty on time-out.
    std::string send(const std::string& method, const std::string& params, const std::string& session = {})
    {
        // Each call takes a fresh id, so its reply can be told apart from earlier replies and
        // events.
        int id = ++lastId_;
        std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params +
                              (session.empty() ? "" : ",\"sessionId\":\"" + session + "\"") + "}";
        // On --remote-debugging-pipe each message ends with a NUL byte. That is why a '\0' is
        // appended here and the buffer is split on '\0' below.
        message.push_back('\0');
        if (write(toBrowser_, message.data(), message.size()) != static_cast<ssize_t>(message.size()))
            return {};
        // The trailing comma keeps id 1 from matching a reply to id 12.
        std::string wanted = "\"id\":" + std::to_string(id) + ",";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // With no complete message buffered, the loop waits up to 200 ms for input, then
            // appends up to 64 KiB. A read of 0 or an error means the pipe is gone.
            size_t end = buffer_.find('\0');
            if (end == std::string::npos) {
                pollfd p{fromBrowser_, POLLIN, 0};
                if (poll(&p, 1, 200) <= 0)
                    continue;
                char chunk[65536];
                ssize_t got = read(fromBrowser_, chunk, sizeof chunk);
                if (got <= 0)
                    return {};
                buffer_.append(chunk, static_cast<size_t>(got));
                continue;
            }
            std::string reply = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            // Events and stale replies that lack the wanted id are dropped. The whole wait is
            // bounded by the 30 s deadline.
            if (reply.find(wanted) != std::string::npos)
                return reply;
        }
        return {};
    }

    // The string a script evaluates to in the page.
    std::string evaluate(const std::string& session, const std::string& script)
    {
        // returnByValue puts the result in "value". stringAfter yields empty unless that value is
        // a JSON string, so scripts here end in strings such as 'yes', 'ok' or toString().
        std::string reply = send("Runtime.evaluate",
                                 "{\"expression\":" + server::jsonString(script) + ",\"returnByValue\":true}", session);
        return stringAfter(reply, "\"value\":");
    }

    // Waits until the script evaluates to "yes".
    bool until(const std::string& session, const std::string& script)
    {
        // Up to 150 tries with 100 ms pauses, so about 15 s plus the time each evaluate takes.
        for (int i = 0; i < 150; ++i) {
            if (evaluate(session, script) == "yes")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The JSON string value that follows the key.
    static std::string stringAfter(const std::string& json, const std::string& key)
    {
        size_t at = json.find(key);
        // Empty when the key is absent, ends the text, or is followed by something other than an
        // opening quote, such as a number.
        if (at == std::string::npos || at + key.size() >= json.size() || json[at + key.size()] != '"')
            return {};
        std::string value;
        for (size_t i = at + key.size() + 1; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] == '\\' && i + 1 < json.size()) {
                char escaped = json[++i];
                if (escaped == 'u' && i + 4 < json.size()) {
                    value += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16)); // ASCII only here
                    i += 4;
                } else {
                    value += escaped == 'n' ? '\n' : escaped;
                }
            } else {
                value += json[i];
            }
        }
        return value;
    }

    bool started() const { return pid_ > 0; }

private:
    // pid_ stays -1 when the pipes or fork failed; the destructor checks it before signalling.
    pid_t pid_ = -1;
    int toBrowser_ = -1, fromBrowser_ = -1;
    int lastId_ = 0;
    std::string buffer_;
};

TEST(BrowserTest, LeaderboardAndSignUpInHeadlessChromium)
{
    if (access(ChromiumProgram, X_OK) != 0)
        GTEST_SKIP() << ChromiumProgram << " is not installed";
    server_test::TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // One sign-up makes user 1, whose 2500 score is expected as player "first" in the all-time
    // list.
    ASSERT_TRUE(site.signUp("first@example.org", "secret1"));
    server::ScoreEntry entry;
    entry.userId = 1;
    entry.post.score = 2500;
    entry.at = std::time(nullptr);
    ASSERT_TRUE(site.storage->addScore(entry));

    Chromium browser(site.folder.file("profile"));
    ASSERT_TRUE(browser.started());
    // createTarget opens a new page. Attaching with flatten true returns a sessionId, which later
    // commands carry in their message.
    std::string created = browser.send("Target.createTarget", "{\"url\":\"" + site.origin() + "/?lang=en\"}");
    std::string target = Chromium::stringAfter(created, "\"targetId\":");
    ASSERT_FALSE(target.empty()) << created;
    std::string attached = browser.send("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}");
    std::string session = Chromium::stringAfter(attached, "\"sessionId\":");
    ASSERT_FALSE(session.empty()) << attached;

    ASSERT_TRUE(browser.until(session, "document.readyState == 'complete' && document.getElementById('all-time')"
                                       " ? 'yes' : 'no'"));
    EXPECT_EQ(browser.evaluate(session, "document.documentElement.lang"), "en");
    EXPECT_EQ(browser.evaluate(session, "document.querySelector('#all-time .player').textContent"), "first");
    EXPECT_EQ(browser.evaluate(session, "document.querySelector('#all-time .score').textContent"), "2500");
    EXPECT_EQ(browser.evaluate(session, "document.querySelectorAll('h3').length.toString()"), "12");

    // To the sign-up page as the game's new-user button goes: through the redirect.
    browser.evaluate(session, "location.href = '/redirect.asp?gameid=22&button=new_user'; 'ok'");
    ASSERT_TRUE(browser.until(session, "location.pathname == '/signup' && document.readyState == 'complete'"
                                       " && document.getElementById('signup') ? 'yes' : 'no'"));
    // The email is typed with capitals; the welcome page is expected to show it in lower case.
    browser.evaluate(session, "document.querySelector('input[name=email]').value = 'Browser@Example.org';"
                              "document.querySelector('input[name=password]').value = 'typed-in-1';"
                              "document.querySelector('input[name=repeat]').value = 'typed-in-1';"
                              "document.querySelector('#signup button').click(); 'ok'");
    ASSERT_TRUE(browser.until(session, "document.getElementById('welcome') ? 'yes' : 'no'"));
    EXPECT_EQ(browser.evaluate(session, "document.getElementById('email').textContent"), "browser@example.org");
    EXPECT_EQ(browser.evaluate(session, "document.documentElement.lang"), "en"); // the cookie kept the choice

    // The session cookie the sign-up set opens the player's page.
    browser.evaluate(session, "location.href = '/user/default.asp'; 'ok'");
    ASSERT_TRUE(browser.until(session, "location.pathname == '/user/default.asp' && document.readyState == "
                                       "'complete' && document.getElementById('scores') ? 'yes' : 'no'"));
    EXPECT_EQ(browser.evaluate(session, "document.getElementById('email').textContent"), "browser@example.org");
    // Going through the redirect counted exactly one new_user click.
    EXPECT_EQ(site.storage->clicks("new_user"), 1);
    server::User made;
    EXPECT_EQ(site.storage->findUser("browser@example.org", made), server::Found::Yes);
}

} // namespace
