/*
 * Runs the online dialogs against the OnlineTest fixture's scripted headless dialog runner.
 * Presses, closes and moves are queued before the call. Each run is recorded with its template,
 * texts, focus, message boxes and whether it ended, and shell requests record every link opened.
 * DialogsTest calls the dialog functions directly on a created 440 by 330 main window.
 * ApplicationDialogsTest drives them through Application's menu commands and main-loop passes,
 * using a fake game and the program's OnlineDialogs. The "sponsor" setting decides whether the
 * start command shows the sponsor dialog again.
 */
#include "app/app_state.h"
#include "app/application.h"
#include "online/dialogs.h"
#include "online/links.h"
#include "platform/headless/headless_clock.h"
#include "resources/dialogs.h"
#include "tests/app/fake_game.h"
#include "tests/online/online_fixture.h"

namespace {

using testing_support::OnlineTest;

class DialogsTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        owner.setFramebufferSize(440, 330);
        owner.create();
    }
    // Only valid after create() in SetUp has given the window a handle.
    platform::HeadlessWindow& ownerWindow() { return static_cast<platform::HeadlessWindow&>(*owner.windowHandle()); }
    uint32_t sponsorSetting() { return text::settings().getDword("sponsor"); }

    gfx::MainWindow owner{"Puckvale"};
    bool startApproved = false;
};

TEST_F(DialogsTest, SponsorNowStoresTheClickAndOpensTheSponsorLinkWithoutStarting)
{
    dialogs.press(resources::SponsorNow);
    online::offerSponsorClick(owner, startApproved);

    const platform::HeadlessDialogRun& run = lastRun();
    EXPECT_EQ(run.templateId, 379);
    EXPECT_EQ(run.owner, owner.windowHandle());
    EXPECT_EQ(run.caption, "Sponsor a Rink Cup team!");
    EXPECT_EQ(run.texts.at(resources::SponsorText), english("[sponsor_body]"));
    EXPECT_EQ(run.texts.at(resources::SponsorNow), "Sponsor Now");
    EXPECT_EQ(run.texts.at(resources::SponsorMore), "More Information");
    EXPECT_EQ(run.texts.at(resources::SponsorLater), "Sponsor Later");
    EXPECT_TRUE(run.ended);

    // Sponsor Now stores 1 under "sponsor" and opens the redirect link, but leaves startApproved
    // false, so no match starts from this click.
    EXPECT_EQ(sponsorSetting(), 1u);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].target, "http://go.tolvar.example/redirect.asp?gameid=22&button=sponsra");
    EXPECT_FALSE(startApproved);
}

TEST_F(DialogsTest, SponsorLaterApprovesTheStartAndStoresNothing)
{
    dialogs.press(resources::SponsorLater);
    online::offerSponsorClick(owner, startApproved);
    EXPECT_TRUE(lastRun().ended);
    EXPECT_TRUE(startApproved);
    EXPECT_EQ(sponsorSetting(), 0u);
    EXPECT_TRUE(shell.requests.empty());
}

TEST_F(DialogsTest, MoreInformationShowsAMessageBoxAndTheDialogStays)
{
    dialogs.press(resources::SponsorMore);
    online::offerSponsorClick(owner, startApproved);

    const platform::HeadlessDialogRun& run = lastRun();
    // With no further press queued, the dialog is still open after the message box, so More
    // Information does not end it.
    EXPECT_FALSE(run.ended);
    ASSERT_EQ(run.messageBoxes.size(), 1u);
    EXPECT_EQ(run.messageBoxes[0].text, english("[sponsor_more_body]"));
    EXPECT_EQ(run.messageBoxes[0].caption, "More Information");
    EXPECT_EQ(run.messageBoxes[0].buttons, platform::MessageBoxButtons::Ok);
    EXPECT_FALSE(startApproved);
    EXPECT_EQ(sponsorSetting(), 0u);
}

TEST_F(DialogsTest, AMovedDialogPresentsTheMainWindowAgain)
{
    int paints = ownerWindow().paints;
    dialogs.move();
    dialogs.move();
    dialogs.press(resources::SponsorLater);
    online::offerSponsorClick(owner, startApproved);
    // Each move of the dialog repaints the owner once: two moves give two more paints.
    EXPECT_EQ(ownerWindow().paints, paints + 2);
}

TEST_F(DialogsTest, RegistrationQuestionAnswers)
{
    struct Case {
        const char* name;
        bool yes;
        bool pressNo;
        bool expected;
    };
    // Only Yes answers true; No and closing the dialog both answer false. Focus starts on Yes in
    // every case.
    const Case cases[] = {{"yes", true, false, true}, {"no", false, true, false}, {"close box", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.yes)
            dialogs.press(resources::QuestionYes);
        else if (c.pressNo)
            dialogs.press(resources::QuestionNo);
        else
            dialogs.close();
        EXPECT_EQ(online::askToRegister(owner), c.expected);

        const platform::HeadlessDialogRun& run = lastRun();
        EXPECT_EQ(run.templateId, 135);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.caption, "Register your score");
        EXPECT_EQ(run.texts.at(resources::QuestionText), english("[regquery_body]"));
        EXPECT_EQ(run.texts.at(resources::QuestionYes), "Yes");
        EXPECT_EQ(run.texts.at(resources::QuestionNo), "No");
        EXPECT_EQ(run.focus, resources::QuestionYes);
    }
}

TEST_F(DialogsTest, InfoShowsHeadingAndBodyAndOkClearsBoth)
{
    const char* heading = "Game rules";
    const char* body = "Line one\r\nLine two";
    // Escape does not close the page; only its OK button does.
    dialogs.close();
    dialogs.press(resources::InfoOk);
    online::showInfo(owner, heading, body);

    const platform::HeadlessDialogRun& run = lastRun();
    EXPECT_EQ(run.templateId, 129);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.caption, "Game rules");
    EXPECT_EQ(run.texts.at(resources::InfoText), "Line one\r\nLine two");
    EXPECT_EQ(run.texts.at(resources::InfoOk), "OK");
    // Pressing OK also clears both of the caller's pointers, so the same heading and body are not
    // shown again.
    EXPECT_EQ(heading, nullptr);
    EXPECT_EQ(body, nullptr);
}

TEST_F(DialogsTest, InfoLeftOpenKeepsHeadingAndBody)
{
    const char* heading = "Game rules";
    const char* body = "Body";
    dialogs.close();
    online::showInfo(owner, heading, body);
    // With only the close queued, the page stays open and both pointers keep their text.
    EXPECT_FALSE(lastRun().ended);
    EXPECT_STREQ(heading, "Game rules");
    EXPECT_STREQ(body, "Body");
}

// The main loop with the program's dialogs: the start command of a fresh
// player, and the two link commands.
class ApplicationDialogsTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Closing the settings before startUp leaves no stored sponsor click, so the first start
        // command shows the sponsor dialog.
        text::settings().close();
        platform::setClock(&clock);
        // startApproved lives in the shared app state, so it is reset for each test.
        app::appState().startApproved = false;
        application = std::make_unique<app::Application>(
            [this](app::GameHost&) {
                auto game = std::make_unique<testing_support::FakeGame>(log);
                game->teamNumber = 3;
                game->screenNumber = 0;
                return game;
            },
            onlineDialogs);
        application->startUp();
    }
    void TearDown() override
    {
        application.reset();
        platform::setClock(nullptr);
        OnlineTest::TearDown();
    }
    platform::HeadlessWindow& window()
    {
        return static_cast<platform::HeadlessWindow&>(*application->window().windowHandle());
    }

    platform::HeadlessClock clock{1000};
    testing_support::GameLog log;
    app::OnlineDialogs onlineDialogs;
    std::unique_ptr<app::Application> application;
};

TEST_F(ApplicationDialogsTest, AFreshPlayerStartsAMatchThroughTheSponsorDialog)
{
    // Sponsor now: the click is stored, the match does not start yet.
    dialogs.press(resources::SponsorNow);
    window().chooseMenuItem(app::CmdStartGame);
    // Two main-loop passes after the command; the sponsor dialog runs exactly once within them.
    application->pass();
    application->pass();
    ASSERT_EQ(dialogs.runs.size(), 1u);
    EXPECT_EQ(dialogs.runs[0].templateId, 379);
    EXPECT_FALSE(app::appState().startApproved);

    // The next start needs no dialog.
    window().chooseMenuItem(app::CmdStartGame);
    // With the click now stored, this start shows no dialog (the run count stays 1) and the match
    // is approved.
    application->pass();
    application->pass();
    EXPECT_EQ(dialogs.runs.size(), 1u);
    EXPECT_TRUE(app::appState().startApproved);
}

TEST_F(ApplicationDialogsTest, SponsorLaterStartsTheMatch)
{
    // Sponsor Later approves the start on the first command and stores nothing under "sponsor".
    dialogs.press(resources::SponsorLater);
    window().chooseMenuItem(app::CmdStartGame);
    application->pass();
    application->pass();
    ASSERT_EQ(dialogs.runs.size(), 1u);
    EXPECT_TRUE(app::appState().startApproved);
    EXPECT_EQ(text::settings().getDword("sponsor"), 0u);
}

TEST_F(ApplicationDialogsTest, LinkCommandsOpenTheLeagueAndThePublisher)
{
    // Each link command opens one redirect address naming the game id and its own button.
    window().chooseMenuItem(app::CmdClientLink);
    application->pass();
    window().chooseMenuItem(app::CmdPublisherLink);
    application->pass();
    ASSERT_EQ(shell.requests.size(), 2u);
    EXPECT_EQ(shell.requests[0].target, "http://go.tolvar.example/redirect.asp?gameid=22&button=rinkcup");
    EXPECT_EQ(shell.requests[1].target, "http://go.tolvar.example/redirect.asp?gameid=22&button=tolvar");
}

} // namespace
