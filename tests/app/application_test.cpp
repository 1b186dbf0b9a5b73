#include "app/app_state.h"
#include "app/application.h"
#include "fake_game.h"
#include "gfx/draw_target.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_window.h"
#include "text/localizer.h"
#include "text/settings.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FakeGame;
using testing_support::GameLog;

// Registry key under which the shell reads and writes its settings; tests seed values here before
// start() and check what was stored afterwards.
const char* const SettingsPath = "SOFTWARE\\tolvar\\Puckvale";

// Encodes v least significant byte first, the byte form of a Dword registry value; for example,
// 3500 (0x0DAC) gives {0xAC, 0x0D, 0, 0}.
std::vector<uint8_t> dword(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// Dialogs that open nothing and count their calls; showInfo stands for a dialog held open by
// advancing the fake clock by openFor milliseconds, then clears heading and body through the
// references, and the info page test expects appState().infoHeading to be null afterwards.
struct RecordingDialogs final : app::Dialogs {
    bool askToRegister(gfx::MainWindow&) override
    {
        ++questions;
        // Decides whether the register question counts as answered yes, which is what leads the
        // shell on to logIn.
        return answerYes;
    }
    void logIn(gfx::MainWindow&) override { ++logIns; }
    void showInfo(gfx::MainWindow&, const char*& heading, const char*& body) override
    {
        shownHeading = heading;
        clock->advance(openFor);
        heading = body = nullptr;
    }
    void sponsor(gfx::MainWindow&) override { ++sponsors; }
    void sendGame(gfx::MainWindow&) override { ++sends; }

    int questions = 0, logIns = 0, sponsors = 0, sends = 0;
    bool answerYes = false;
    std::string shownHeading;
    platform::HeadlessClock* clock = nullptr;
    uint32_t openFor = 0;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setClock(&clock);
        platform::setRegistry(&registry);
        app::appState().startApproved = false;
        app::appState().runPlayTime = 0;
        // showInfo advances this pointer's clock, so it must be set before any pass can open an
        // info dialog.
        dialogs.clock = &clock;
    }
    void TearDown() override
    {
        // The application is destroyed first, while the clock and registry it was built with are
        // still installed.
        application.reset();
        text::settings().close();
        platform::setRegistry(nullptr);
        platform::setClock(nullptr);
    }

    // Language 1 gives the English texts checked here ("Game"); choosing Swedish stores 2, and an
    // unknown value such as 7 leaves the bracketed keys in place.
    void start(uint32_t language = 1)
    {
        registry.keys[SettingsPath]["language"] = {platform::ValueType::Dword, dword(language)};
        application = std::make_unique<app::Application>(
            [this](app::GameHost&) {
                // Called again on every restart, so log.created counts games; last always points
                // at the newest game, letting tests change its state between passes.
                auto game = std::make_unique<FakeGame>(log);
                game->teamNumber = nextTeam;
                game->screenNumber = 0;
                last = game.get();
                return game;
            },
            dialogs);
        application->startUp();
    }
    platform::HeadlessWindow& window()
    {
        return static_cast<platform::HeadlessWindow&>(*application->window().windowHandle());
    }

    // Fake time starts at 1000 ms and moves only when a test or a dialog advances it, or when the
    // shell waits on it.
    platform::HeadlessClock clock{1000};
    platform::HeadlessRegistry registry;
    RecordingDialogs dialogs;
    GameLog log;
    FakeGame* last = nullptr;
    // With team 12, choosing start neither approves nor asks the sponsor; a team such as 3 does,
    // so 12 acts as no team chosen.
    int32_t nextTeam = 12;
    std::unique_ptr<app::Application> application;
};

TEST_F(ApplicationTest, StartUpBuildsTheWindowMenuAndSideBar)
{
    start();
    platform::HeadlessWindow& w = window();
    EXPECT_EQ(w.title, "Puckvale");
    EXPECT_EQ(w.clientWidth, 562);
    EXPECT_EQ(w.clientHeight, 330);
    EXPECT_EQ(gfx::drawTarget, &application->window());

    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.menu()->itemCount(), 6);
    int commands = 0;
    for (int i = 0; i < w.menu()->itemCount(); ++i) {
        if (platform::Menu* sub = w.menu()->subMenu(i))
            commands += sub->itemCount();
    }
    // Counts only entries inside submenus: six top-level menus holding 18 commands in all.
    EXPECT_EQ(commands, 18);
    EXPECT_EQ(w.menu()->itemText(0), "Game");

    // Side bar layout: seven buttons at x 442 and 120 wide, which ends exactly at the client width
    // of 562; the fifth and sixth (indexes 4 and 5) are 40 high and single-line, and the rest are
    // multiline.
    const int ys[7] = {2, 52, 102, 152, 201, 241, 281};
    const int heights[7] = {50, 50, 50, 49, 40, 40, 49};
    ASSERT_EQ(w.buttons.size(), 7u);
    int i = 0;
    for (auto& [handle, button] : w.buttons) {
        EXPECT_EQ(button.x, 442);
        EXPECT_EQ(button.y, ys[i]);
        EXPECT_EQ(button.width, 120);
        EXPECT_EQ(button.height, heights[i]);
        EXPECT_EQ(button.multiline, i != 4 && i != 5) << i;
        ++i;
    }
}

TEST_F(ApplicationTest, UnknownLanguageLeavesTheKeys)
{
    start(7);
    EXPECT_EQ(window().menu()->itemText(0), "[mnu_game]");
    EXPECT_EQ(window().buttons.begin()->second.caption, "[bgrp_gamerules]");
    // Choosing a language replaces the texts at once and stores its code, 2 for Swedish, under
    // "language".
    window().chooseMenuItem(app::CmdSwedish);
    application->pass();
    EXPECT_EQ(window().menu()->itemText(0), "Spel");
    EXPECT_EQ(registry.keys[SettingsPath]["language"].second, dword(2));
}

TEST_F(ApplicationTest, StartWithoutTeamDoesNothing)
{
    start();
    window().chooseMenuItem(app::CmdStartGame);
    application->pass();
    application->pass();
    EXPECT_FALSE(app::appState().startApproved);
    EXPECT_EQ(dialogs.sponsors, 0);
}

TEST_F(ApplicationTest, StartWithTeamAsksTheSponsorUntilTheClickIsMade)
{
    nextTeam = 3;
    start();
    window().chooseMenuItem(app::CmdStartGame);
    application->pass();
    EXPECT_FALSE(app::appState().startApproved);
    EXPECT_EQ(dialogs.sponsors, 0);
    application->pass(); // the sponsor dialog opens on the next pass
    EXPECT_EQ(dialogs.sponsors, 1);

    // With sponsor already set to 1 in the registry, the next start command is approved within the
    // same pass.
    registry.keys[SettingsPath]["sponsor"] = {platform::ValueType::Dword, dword(1)};
    window().chooseMenuItem(app::CmdStartGame);
    application->pass();
    EXPECT_TRUE(app::appState().startApproved);
}

TEST_F(ApplicationTest, OnlyANewBestScoreAsksToRegister)
{
    start();
    // The first game over scores 500 against the initial best, so the shell asks to register and
    // records the score with its play time and team; the game is then held for 3 frames.
    last->overWaiting = true;
    last->points = 500;
    last->playTime = 12345;
    last->teamNumber = 4;
    application->pass();
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_EQ(app::appState().bestScore.get(), 500);
    EXPECT_EQ(app::appState().bestScorePlayTime, 12345u);
    EXPECT_EQ(app::appState().bestScoreTeam, 4);
    ASSERT_FALSE(log.holds.empty());
    EXPECT_EQ(log.holds.back(), 3u);

    window().tapKey(platform::KeyF1);
    application->pass(); // restart requested by F1
    application->pass(); // the new game runs
    // last now points at the game created by the restart, so these fields belong to the new game.
    last->overWaiting = true;
    last->points = 300;
    application->pass();
    EXPECT_EQ(dialogs.questions, 1) << "a score not above the best asks nothing";
}

TEST_F(ApplicationTest, AYesLeadsToTheLogInOnlyWithAScore)
{
    dialogs.answerYes = true;
    start();
    last->overWaiting = true;
    last->points = 90;
    application->pass();
    EXPECT_EQ(dialogs.logIns, 1);

    // Register from the menu: allowed at the game over, needs a best score above 0.
    window().chooseMenuItem(app::CmdRegister);
    application->pass();
    EXPECT_EQ(dialogs.logIns, 2);
}

TEST_F(ApplicationTest, RegisterCommandIsIgnoredDuringAMatch)
{
    start();
    // Registering needs a best score above 0; the command is refused on screen 2, the match, and
    // accepted on screen 0.
    app::appState().bestScore.set(10);
    last->screenNumber = 2;
    window().chooseMenuItem(app::CmdRegister);
    application->pass();
    EXPECT_EQ(dialogs.logIns, 0);
    last->screenNumber = 0;
    window().chooseMenuItem(app::CmdRegister);
    application->pass();
    EXPECT_EQ(dialogs.logIns, 1);
}

TEST_F(ApplicationTest, InfoPageIsShownAndItsTimeIsNotReplayed)
{
    start();
    for (int i = 0; i < 5; ++i)
        application->pass();
    // The dialog keeps the clock moving for 30 s, which is 750 frames of 40 ms; the shell skips
    // the game's clock pause once and resyncs, so the next two passes take at most two frame
    // periods (80 ms) instead of a burst of catch-up frames.
    dialogs.openFor = 30000;
    window().clickButton(window().buttons.begin()->first);
    application->pass();
    EXPECT_EQ(dialogs.shownHeading, "How to play");
    EXPECT_EQ(log.clockSkips, 1);
    EXPECT_EQ(log.holds.back(), 3u);
    int ticks = log.ticks;
    uint32_t before = clock.milliseconds();
    application->pass();
    application->pass();
    EXPECT_EQ(log.ticks, ticks + 2);
    EXPECT_LE(clock.milliseconds() - before, 80u) << "no burst of catch-up frames";
    EXPECT_EQ(app::appState().infoHeading, nullptr);
}

TEST_F(ApplicationTest, F1RestartsAtAnyMomentKeepingTheTeam)
{
    nextTeam = 9;
    start();
    last->screenNumber = 2;
    last->teamNumber = 6;
    // F1 is held for one pass and released in the next, yet only one new game is built (created is
    // 2), even on screen 2, and it gets the team of the old game (6), not nextTeam.
    window().setKeyDown(platform::KeyF1, true);
    application->pass();
    window().setKeyDown(platform::KeyF1, false);
    application->pass();
    EXPECT_EQ(log.created, 2);
    EXPECT_EQ(last->team(), 6);
}

TEST_F(ApplicationTest, QuitEndsAfterThePassAndStoresThePlayTime)
{
    // The stored play time of 1000 plus this run's 2500 must be written back as 3500, and only
    // when shutDown runs.
    registry.keys[SettingsPath]["time"] = {platform::ValueType::Dword, dword(1000)};
    start();
    app::appState().runPlayTime = 2500;
    window().chooseMenuItem(app::CmdQuit);
    application->pass();
    EXPECT_FALSE(application->isRunning());
    application->shutDown();
    EXPECT_EQ(registry.keys[SettingsPath]["time"].second, dword(3500));
}

TEST_F(ApplicationTest, SwitchesFollowTheMenu)
{
    start();
    // Each off command is taken to follow its on command by one, so command - 1 turns the switch
    // back on.
    const std::pair<uint16_t, bool app::AppState::*> cases[] = {
        {app::CmdMusicOff, &app::AppState::musicEnabled},
        {app::CmdSoundOff, &app::AppState::soundEffectsEnabled},
    };
    for (auto [command, flag] : cases) {
        window().chooseMenuItem(command);
        application->pass();
        EXPECT_FALSE(app::appState().*flag);
        window().chooseMenuItem(static_cast<uint16_t>(command - 1));
        application->pass();
        EXPECT_TRUE(app::appState().*flag);
    }
}

} // namespace
