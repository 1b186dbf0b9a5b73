/*
 * Runs the log-in and send-game dialogs end to end. Input comes scripted from the OnlineTest
 * fixture, and a curl loader posts to a loopback score server whose status and reply each test
 * sets. Shell requests record every page opened. An accepted score zeroes the best-score counter,
 * calls the reset callback once, stores the user name as lastLogin and offers the user page. A
 * refused or failed score keeps the counter and leaves the dialog open. Other tests swap in a
 * hostile server, a refusing port, an unknown host or a loader without the library.
 */
#include "app/app_state.h"
#include "app/dialogs.h"
#include "gfx/checked_counter.h"
#include "online/computer_id.h"
#include "online/dialogs.h"
#include "online/http_transport.h"
#include "online/links.h"
#include "online/registration.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_http.h"
#include "platform/headless/headless_machine.h"
#include "resources/dialogs.h"
#include "resources/hosts.h"
#include "tests/app/fake_game.h"
#include "tests/net/fake_program.h"
#include "tests/net/hostile_server.h"
#include "tests/net/loopback_server.h"
#include "tests/online/online_fixture.h"

#include <QTemporaryDir>
#include <cstdio>
#include <optional>

using namespace std::chrono_literals;

namespace {

using namespace resources;
using platform::MessageBoxAnswer;

// The log-in and send-game dialogs against a score server on the loopback
// interface that answers with the test's reply; a fast headless machine.
class LogInTest : public testing_support::OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        owner.setFramebufferSize(440, 330);
        owner.create();
        ASSERT_TRUE(dir.isValid());
        net_test::useFakeProgram(machine, dir);
        platform::setHttpLoader(&loader);
        platform::setClock(&clock);
        online::forgetHttpLibraryForTesting();
        online::computerId() = {};
        online::registrationRecord().clear();
        // The registration record is shared across tests, so it is cleared and given the game id
        // again before each one.
        online::registrationRecord().gameId = online::GameId;

        server.server.Post(online::RegistrationPath, [this](const httplib::Request&, httplib::Response& response) {
            ++posts;
            // Status and reply are fixture fields so a test can make the server answer with an
            // error status but a body that reads as success.
            response.status = status;
            response.set_content(reply, "text/plain");
        });
        server.start();
        online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(server.port));
        // 1234 is the score every caption and every refusal check expects to find.
        bestScore.set(1234);
    }
    void TearDown() override
    {
        online::useScoreServerForTesting("", 0);
        online::forgetHttpLibraryForTesting();
        online::registrationRecord().clear();
        online::computerId() = {};
        platform::setClock(nullptr);
        platform::setHttpLoader(nullptr);
        platform::setMachine(nullptr);
        OnlineTest::TearDown();
    }

    void logIn()
    {
        // Passes, in order: the best-score counter, a best play time of 150000, team 7, a total
        // play time of 4000000, and a callback counting resets of the game being played. The
        // record test reads these same values back.
        online::logIn(owner, {bestScore, 150000, 7, 4000000, [this] { ++gameScoreResets; }});
    }
    // Types the user name and password and presses send.
    void send(const std::string& user, const std::string& password)
    {
        dialogs.type(LogInUserName, user);
        dialogs.type(LogInPassword, password);
        dialogs.press(LogInSend);
        logIn();
    }
    static std::string lastLogin()
    {
        const char* value = text::settings().getString("lastLogin");
        // getString returns null when nothing is stored, which this turns into "".
        return value ? value : "";
    }
    std::vector<std::string> openedAddresses()
    {
        std::vector<std::string> addresses;
        for (const platform::ShellRequest& request : shell.requests)
            addresses.push_back(request.target);
        return addresses;
    }

    gfx::MainWindow owner{"Puckvale"};
    QTemporaryDir dir;
    platform::HeadlessMachine machine;
    platform::CurlHttpLoader loader;
    platform::HeadlessClock clock;
    net_test::LoopbackServer server;
    std::string reply = "0";
    int status = 200;
    int posts = 0;
    gfx::CheckedCounter bestScore;
    int gameScoreResets = 0;
};

TEST_F(LogInTest, OpensWithTheTextsTheStoredLogInAndFocusOnTheFirstFieldToFill)
{
    struct Case {
        const char* user;
        const char* password;
        int focus;
    };
    // Focus goes to the first empty field, the user name before the password, and to Send when
    // both are filled.
    for (const Case& c : {Case{"", "", LogInUserName}, Case{"anna@example.com", "", LogInPassword},
                          Case{"anna@example.com", "pw", LogInSend}}) {
        online::registrationRecord().userName = c.user;
        online::registrationRecord().password = c.password;
        dialogs.close();
        logIn();
        const platform::HeadlessDialogRun& run = lastRun();
        EXPECT_EQ(run.templateId, LogInDialogId);
        EXPECT_EQ(run.caption, "Register your score (1234)");
        EXPECT_EQ(run.texts.at(LogInText), english("[reg_body]"));
        EXPECT_EQ(run.texts.at(LogInUserName), c.user);
        EXPECT_EQ(run.texts.at(LogInPassword), c.password);
        EXPECT_EQ(run.texts.at(LogInSend), "OK");
        EXPECT_EQ(run.texts.at(LogInNewUser), "New User");
        EXPECT_EQ(run.texts.at(LogInUserGroup), "Username (e-mail address)");
        EXPECT_EQ(run.focus, c.focus) << c.user << "/" << c.password;
        EXPECT_TRUE(run.ended);
    }
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(shell.requests.empty());
}

TEST_F(LogInTest, AnEmptyFieldSendsNothing)
{
    send("anna@example.com", "");
    send("", "pw");
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(shell.requests.empty());
    // An empty field keeps the dialog open and leaves the button text unchanged.
    EXPECT_FALSE(lastRun().ended);
    EXPECT_EQ(lastRun().texts.at(LogInSend), "OK");
    EXPECT_EQ(bestScore.get(), 1234);
}

TEST_F(LogInTest, AcceptedScoresAreResetStoredAsLastLoginAndOfferTheUserPage)
{
    struct Case {
        const char* reply;
        std::vector<std::string> pagesBeforeUserPage;
    };
    // Both "1" and "0\n5" count as acceptance. The second reply's version 5 also opens the version
    // page before the user page.
    for (const Case& c : {Case{"1", {}}, Case{"0\n5", {"http://www.tolvar.example/version.asp?gameid=5"}}}) {
        SCOPED_TRACE(c.reply);
        reply = c.reply;
        posts = 0;
        shell.requests.clear();
        bestScore.set(1234);
        gameScoreResets = 0;
        text::settings().setString("lastLogin", "");

        send("anna@example.com", "s3cret+longer-than-sixteen");
        const platform::HeadlessDialogRun& run = lastRun();
        EXPECT_EQ(posts, 1);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.texts.at(LogInSend), english("[reg_sending_btn]"));
        EXPECT_EQ(bestScore.get(), 0);
        EXPECT_EQ(gameScoreResets, 1);
        EXPECT_EQ(online::registrationRecord().score, 0);
        // The record keeps only the password's first 16 characters. The user page then carries
        // this shortened password, with '+' escaped as %2B and '@' as %40.
        EXPECT_EQ(online::registrationRecord().password, "s3cret+longer-th");
        ASSERT_EQ(run.messageBoxes.size(), 1u);
        EXPECT_EQ(run.messageBoxes[0].text, english("[regok_body]"));
        EXPECT_EQ(run.messageBoxes[0].caption, english("[regok_head]"));
        // OK in this box opens the user page; Cancel does not, as a later test shows.
        EXPECT_EQ(run.messageBoxes[0].buttons, platform::MessageBoxButtons::OkCancel);
        EXPECT_EQ(lastLogin(), "anna@example.com");

        std::vector<std::string> pages = openedAddresses();
        ASSERT_EQ(pages.size(), c.pagesBeforeUserPage.size() + 1);
        pages.pop_back();
        EXPECT_EQ(pages, c.pagesBeforeUserPage);
        const std::string& userPage = shell.requests.back().target;
        EXPECT_EQ(userPage, "http://www.tolvar.example/user/default.asp?computerid=" + online::formatComputerId() +
                                "&gameid=22&loginname=anna%40example.com&loginpassword=s3cret%2Blonger-th&showable=1");
    }
}

TEST_F(LogInTest, TheRecordCarriesTheBestScoreAndTheTamperFlag)
{
    // Raised only around the send and cleared at once, so no other test sees the flag.
    gfx::raiseTamperFlag();
    send("anna@example.com", "pw");
    gfx::clearTamperFlag();
    const online::RegistrationRecord& record = online::registrationRecord();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(record.tampered);
    EXPECT_EQ(record.bestPlayTime, 150000u);
    EXPECT_EQ(record.totalPlayTime, 4000000u);
    EXPECT_EQ(record.bestTeam, 7);
    // The reply "0" accepts, so the score in the record is zeroed afterwards.
    EXPECT_EQ(record.score, 0);
}

TEST_F(LogInTest, TheProgramsDialogsRegisterTheRunsBestScoreAndResetTheGameBeingPlayed)
{
    app::AppState& state = app::appState();
    // The app state is process-wide, so every field changed here is saved first and restored at
    // the end.
    const int32_t savedBest = state.bestScore.get();
    const uint32_t savedBestTime = state.bestScorePlayTime, savedRun = state.runPlayTime,
                   savedStored = state.storedPlayTime;
    const int32_t savedTeam = state.bestScoreTeam;
    state.bestScore.set(900);
    state.bestScorePlayTime = 1000;
    state.bestScoreTeam = 3;
    state.storedPlayTime = 20000;
    state.runPlayTime = 300;
    testing_support::GameLog log;
    testing_support::FakeGame game(log);
    game.points = 500;
    app::OnlineDialogs programDialogs;
    // currentGame gives the dialogs the running game whose points an acceptance must reset.
    programDialogs.currentGame = [&game] { return &game; };

    // Cancel on the acceptance box keeps the user page from opening.
    dialogs.messageBoxAnswers.push_back(MessageBoxAnswer::Cancel);
    dialogs.type(LogInUserName, "anna@example.com");
    dialogs.type(LogInPassword, "pw");
    dialogs.press(LogInSend);
    programDialogs.logIn(owner);

    // The caption uses the app state's best score of 900, not the game's 500 points.
    EXPECT_EQ(lastRun().caption, "Register your score (900)");
    // Worked: 20000 stored + 300 from this run = 20300.
    EXPECT_EQ(online::registrationRecord().totalPlayTime, 20300u);
    EXPECT_EQ(online::registrationRecord().bestTeam, 3);
    EXPECT_EQ(state.bestScore.get(), 0);
    EXPECT_EQ(game.points, 0);
    state.bestScore.set(savedBest);
    state.bestScorePlayTime = savedBestTime;
    state.bestScoreTeam = savedTeam;
    state.storedPlayTime = savedStored;
    state.runPlayTime = savedRun;
}

TEST_F(LogInTest, CancelInTheAcceptanceBoxOpensNoUserPage)
{
    dialogs.messageBoxAnswers.push_back(MessageBoxAnswer::Cancel);
    send("anna@example.com", "pw");
    EXPECT_TRUE(lastRun().ended);
    EXPECT_TRUE(shell.requests.empty());
    // The log-in is stored as soon as the score is accepted, whatever the answer in the box.
    EXPECT_EQ(lastLogin(), "anna@example.com");
}

TEST_F(LogInTest, RefusalsKeepTheDialogOpenAndOpenThePageThatHelpsOrSayWhy)
{
    platform::HeadlessHttpLoader noLibrary;
    struct Case {
        const char* reply;
        bool libraryMissing;
        std::vector<std::string> pages;
        std::string message;
    };
    // A missing library opens a download page without posting. Reply 2 opens the sign-up link.
    // Reply 3 opens the password reminder for the typed name, with the space as %20 and '@' as
    // %40. Reply 7 is reported by its number, and a reply not from the server is reported as -3.
    for (const Case& c :
         {Case{"", true, {"http://www.tolvar.example/dll/"}, ""},
          Case{"2", false, {"http://go.tolvar.example/redirect.asp?gameid=22&button=new_user"}, ""},
          Case{"3", false, {"http://www.tolvar.example/getpass.asp?mail=anna%20b%40example.com"}, ""},
          Case{"7", false, {}, "Your score could not be registered (error 7). Please try again later."},
          Case{"<html>", false, {}, "Your score could not be registered (error -3). Please try again later."}}) {
        SCOPED_TRACE(c.reply);
        reply = c.reply;
        shell.requests.clear();
        online::forgetHttpLibraryForTesting();
        // The library is forgotten before each case so the loader chosen here is the one used.
        platform::setHttpLoader(c.libraryMissing ? static_cast<platform::HttpLoader*>(&noLibrary) : &loader);

        send("anna b@example.com", "pw");
        const platform::HeadlessDialogRun& run = lastRun();
        EXPECT_FALSE(run.ended);
        EXPECT_EQ(run.texts.at(LogInSend), english("[reg_again_btn]"));
        if (c.message.empty()) {
            EXPECT_TRUE(run.messageBoxes.empty());
        } else {
            ASSERT_EQ(run.messageBoxes.size(), 1u);
            EXPECT_EQ(run.messageBoxes[0].text, c.message);
            EXPECT_EQ(run.messageBoxes[0].caption, "Registration failed");
        }
        EXPECT_EQ(openedAddresses(), c.pages);
        EXPECT_EQ(bestScore.get(), 1234);
        EXPECT_EQ(gameScoreResets, 0);
        EXPECT_EQ(lastLogin(), "");
    }
    // Four posts, because every case except the missing library reaches the server.
    EXPECT_EQ(posts, 4);
}

// Whatever goes wrong on the way, the player is told why, the score is kept,
// and the send button can be pressed again; a press while the exchange runs
// sends nothing.
TEST_F(LogInTest, EveryFailingServerEndsInAMessageNamingTheCause)
{
    platform::HttpLimits saved = online::exchangeLimits();
    // The limits are process-wide. They are shortened so the hanging servers fail within about 2
    // s, and restored at the end.
    online::exchangeLimits().connect = 1000ms;
    online::exchangeLimits().total = 2000ms;
    online::exchangeLimits().lowSpeedTime = 1s;
    struct Case {
        const char* name;
        std::optional<net_test::Misbehaviour> how;
        const char* host;
        bool refusing;
        const char* message;
    };
    const Case cases[] = {
        {"never answers", net_test::Misbehaviour::NeverAnswers, "127.0.0.1", false, "[net_err_timeout]"},
        {"drips", net_test::Misbehaviour::Drips, "127.0.0.1", false, "[net_err_timeout]"},
        {"refused", std::nullopt, "127.0.0.1", true, "[net_err_refused]"},
        {"unknown host", std::nullopt, "score.puckvale-test.invalid", false, "[net_err_no_host]"},
        {"500 with 0", std::nullopt, "127.0.0.1", false, "[net_err_server]"},
    };
    reply = "0";
    // A 500 status with the body "0" must not pass for an acceptance.
    status = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<net_test::HostileServer> hostile;
        uint16_t port = static_cast<uint16_t>(server.port);
        if (c.how) {
            hostile.emplace(*c.how, 1500ms);
            port = hostile->port;
        } else if (c.refusing) {
            port = net_test::refusingPort();
        }
        // Each case points the exchange at its own host and port. The reserved .invalid domain
        // never resolves, which gives the no-host case.
        online::useScoreServerForTesting(c.host, port);
        posts = 0;

        dialogs.type(LogInUserName, "anna@example.com");
        dialogs.type(LogInPassword, "pw");
        dialogs.press(LogInSend);
        // The press made while busy must be counted and ignored. The two ordinary presses make two
        // exchanges, hence two message boxes and two recorded text sets at work start.
        dialogs.pressWhileBusy(LogInSend);
        dialogs.press(LogInSend); // the button works again afterwards
        auto start = std::chrono::steady_clock::now();
        logIn();
        auto took = std::chrono::steady_clock::now() - start;

        const platform::HeadlessDialogRun& run = lastRun();
        EXPECT_FALSE(run.ended);
        ASSERT_EQ(run.textsWhenWorkStarted.size(), 2u);
        EXPECT_EQ(run.textsWhenWorkStarted[0].at(LogInSend), "Sending...");
        EXPECT_EQ(run.pressesWhileBusy, 1);
        ASSERT_EQ(run.messageBoxes.size(), 2u);
        for (const platform::HeadlessMessageBox& box : run.messageBoxes) {
            EXPECT_EQ(box.text, english(c.message));
            EXPECT_EQ(box.caption, "Registration failed");
        }
        EXPECT_EQ(run.texts.at(LogInSend), "Try again");
        EXPECT_LT(took, 9s); // two exchanges of at most 2 s each
        if (hostile) {
            // One connection per exchange shows the busy press sent nothing.
            EXPECT_EQ(hostile->connections, 2);
        }
        if (std::string(c.name) == "500 with 0") {
            EXPECT_EQ(posts, 2);
        }
        EXPECT_EQ(bestScore.get(), 1234);
        EXPECT_EQ(gameScoreResets, 0);
        EXPECT_TRUE(shell.requests.empty());
        // Failures leave the record's score at the 0 from SetUp's clear, and the counter at 1234.
        EXPECT_EQ(online::registrationRecord().score, 0);
    }
    online::exchangeLimits() = saved;
}

TEST_F(LogInTest, CancelDuringTheExchangeAbortsItAndCloses)
{
    net_test::HostileServer hostile(net_test::Misbehaviour::NeverAnswers);
    online::useScoreServerForTesting("127.0.0.1", hostile.port);
    dialogs.type(LogInUserName, "anna@example.com");
    dialogs.type(LogInPassword, "pw");
    dialogs.press(LogInSend);
    // The close arrives while the exchange hangs on a server that never answers. It must abort the
    // exchange instead of waiting out the limits.
    dialogs.closeWhileBusy();
    auto start = std::chrono::steady_clock::now();
    logIn();
    auto took = std::chrono::steady_clock::now() - start;

    const platform::HeadlessDialogRun& run = lastRun();
    EXPECT_TRUE(run.ended);
    // Ends with the cancel result and no failure box.
    EXPECT_EQ(run.result, LogInCancel);
    EXPECT_TRUE(run.messageBoxes.empty());
    EXPECT_LT(took, 3s); // limits of 10 s and 30 s left as they are
    EXPECT_EQ(bestScore.get(), 1234);
}

TEST_F(LogInTest, NewUserOpensTheSignUpLinkAndTheDialogStays)
{
    dialogs.press(LogInNewUser);
    logIn();
    // The sign-up link opens and the dialog stays so the player can still log in.
    EXPECT_FALSE(lastRun().ended);
    EXPECT_EQ(openedAddresses(),
              std::vector<std::string>{"http://go.tolvar.example/redirect.asp?gameid=22&button=new_user"});
}

TEST_F(LogInTest, SendGamePrefillsTheSenderAndClearsOnlyTheRecipientAfterEachSend)
{
    online::registrationRecord().userName = "anna@example.com";
    // The recipient holds a space, '@', '&' and '=' so that each one's escaping in the "to" field
    // is checked.
    dialogs.type(SendGameRecipient, "bo b@example.com&x=1");
    dialogs.press(SendGameSend);
    dialogs.type(SendGameRecipient, "carl@example.com");
    dialogs.press(SendGameSend);
    // Yes after the first send keeps the dialog open for the second; No after the second ends it.
    dialogs.messageBoxAnswers = {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
    online::sendGame(owner);

    const platform::HeadlessDialogRun& run = lastRun();
    EXPECT_EQ(run.templateId, SendGameDialogId);
    EXPECT_EQ(run.caption, english("[sendgame_head]"));
    EXPECT_EQ(run.texts.at(SendGameSend), "Send");
    EXPECT_EQ(run.texts.at(SendGameSender), "anna@example.com");
    EXPECT_EQ(run.texts.at(SendGameRecipient), "");
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.messageBoxes.size(), 2u);
    EXPECT_EQ(run.messageBoxes[0].text, english("[sent_body]"));
    EXPECT_EQ(run.messageBoxes[0].caption, english("[sent_head]"));
    EXPECT_EQ(run.messageBoxes[0].buttons, platform::MessageBoxButtons::YesNo);

    // libcurl writes an escaped space in a query as "+".
    std::string start = "http://www.tolvar.example/sendgamefromgame.asp?computerid=" + online::formatComputerId() +
                        "&gameid=22&from=anna%40example.com&to=";
    // Two sends give two addresses that differ only in the escaped recipient.
    EXPECT_EQ(openedAddresses(),
              (std::vector<std::string>{start + "bo%20b%40example.com%26x%3D1", start + "carl%40example.com"}));
    EXPECT_NE(online::formatComputerId(), "00000000-0000-0000-0000-000000000000");
    // Sending a game never posts to the score server.
    EXPECT_EQ(posts, 0);
}

TEST_F(LogInTest, WithoutTheHttpLibraryTheBrowserGetsTheAddressAsTyped)
{
    platform::HeadlessHttpLoader noLibrary;
    platform::setHttpLoader(&noLibrary);
    online::openUserPage(22, "anna b", "p w", nullptr);
    ASSERT_EQ(shell.requests.size(), 1u);
    // Without the library, the address is still built with spaces escaped as %20.
    EXPECT_EQ(shell.requests[0].target,
              "http://www.tolvar.example/user/default.asp?computerid=" + online::formatComputerId() +
                  "&gameid=22&loginname=anna%20b&loginpassword=p%20w&showable=1");
}

TEST_F(LogInTest, SendGameWithoutABrowserClaimsNothingAndKeepsTheAddresses)
{
    // No address handler and both browser programs missing, so every way of opening fails.
    shell.noAddressHandler = true;
    shell.missingPrograms = {"netscape", "iexplore"};
    dialogs.type(SendGameSender, "anna@example.com");
    dialogs.type(SendGameRecipient, "bo@example.com");
    dialogs.press(SendGameSend);
    online::sendGame(owner);

    const platform::HeadlessDialogRun& run = lastRun();
    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(run.messageBoxes.empty()); // no "the game has been sent"
    // The dialog stays open with the recipient still filled, so the player can try again.
    EXPECT_EQ(run.texts.at(SendGameRecipient), "bo@example.com");
    ASSERT_EQ(dialogs.ownedMessageBoxes.size(), 1u);
    // The browser error box is owned by the main window.
    EXPECT_EQ(dialogs.ownedMessageBoxes[0].owner, owner.windowHandle());
    EXPECT_EQ(dialogs.ownedMessageBoxes[0].box.text, english("[browser_error_body]"));
}

} // namespace
