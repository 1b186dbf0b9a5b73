// The game on a real X display under a real window manager (Xvfb and
// openbox), driven by real X events: the roads to full screen and back, and
// keys that stay with the dialog or message box they were pressed in.
#include "app/app_state.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "game/hockey_game.h"
#include "platform/headless/headless_registry.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"
#include "resources/embedded.h"
#include "x_session.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

// Before main, so before Qt picks its platform: this program wants X.
const bool onX = setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;

const char* const SettingsPath = "SOFTWARE\\tolvar\\Puckvale";

// The real info dialog; the sponsor question only counted, since a key that
// leaked into the game would open it and nobody would answer.
struct TestDialogs final : app::Dialogs {
    bool askToRegister(gfx::MainWindow&) override { return false; }
    void logIn(gfx::MainWindow&) override {}
    void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body) override
    {
        real.showInfo(owner, heading, body);
    }
    void sponsor(gfx::MainWindow&) override { ++sponsors; }
    void sendGame(gfx::MainWindow&) override {}
    app::OnlineDialogs real;
    int sponsors = 0;
};

class DesktopTest : public ::testing::Test {
protected:
    // Qt keeps its one connection to the display for the whole program, so
    // the display lives as long as the suite.
    static void SetUpTestSuite()
    {
        session = new testing_support::XSession;
        whyNoSession = new std::string(session->start());
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(onX);
        if (!whyNoSession->empty())
            GTEST_SKIP() << *whyNoSession;
        platform::setRegistry(&registry);
        // A start approved at once: Enter reaching the choice screen would begin a match.
        registry.keys[SettingsPath]["sponsor"] = {platform::ValueType::Dword, {1, 0, 0, 0}};
        registry.keys[SettingsPath]["language"] = {platform::ValueType::Dword, {1, 0, 0, 0}};
        platform::installQtWindowSystem();
        resources::installEmbedded();
        app::appState().startApproved = false;
        application = std::make_unique<app::Application>(game::makeHockeyGame, dialogs);
        application->startUp();
        qt = static_cast<platform::QtWindow*>(application->window().windowHandle());
        windowId = std::to_string(qt->frame()->winId());
        ASSERT_TRUE(passUntil([&] { return qt->isForeground(); })) << "the new window gets the keyboard";
    }
    void TearDown() override
    {
        if (application)
            application->shutDown();
        application.reset();
        platform::setWindowSystem(nullptr);
        platform::setRegistry(nullptr);
    }

    // Runs the main loop until the condition holds, at most for the time given.
    bool passUntil(const std::function<bool()>& condition, int milliseconds = 5000)
    {
        auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) {
            application->pass();
            if (condition())
                return true;
        }
        return false;
    }
    void passFor(int milliseconds)
    {
        passUntil([] { return false; }, milliseconds);
    }
    app::Game& game() { return application->driver().game(); }
    // On the choice screen, once its logo has slid in and it takes arrows.
    int32_t chooseATeam()
    {
        EXPECT_TRUE(passUntil([&] { return game().screen() == 0; })) << "the choice screen";
        for (int attempt = 0; attempt < 10 && game().team() == game::HockeyGame::NoTeam; ++attempt) {
            session->run("xdotool key Right");
            passFor(300);
        }
        EXPECT_NE(game().team(), game::HockeyGame::NoTeam) << "a team is chosen";
        passFor(500);
        return game().team();
    }
    QRect frameGeometry() { return qt->frame()->geometry(); }

    static inline testing_support::XSession* session = nullptr;
    static inline std::string* whyNoSession = nullptr;
    platform::HeadlessRegistry registry;
    TestDialogs dialogs;
    std::unique_ptr<app::Application> application;
    platform::QtWindow* qt = nullptr;
    std::string windowId;
};

TEST_F(DesktopTest, MaximizeF11AndAltEnterEachEnterAndLeaveFullScreen)
{
    passFor(300);
    const QRect windowed = frameGeometry();
    const QRect screen = qt->frame()->screen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1920, 1080));
    ASSERT_LT(windowed.width(), screen.width());
    // The first start takes the largest scale whose window fits in about
    // three quarters of the screen's height: 2 on a 1080-line screen.
    EXPECT_EQ(qt->deviceScale(), 2);
    EXPECT_LE(qt->frame()->frameGeometry().height(), screen.height() * 3 / 4);
    // The window offers the window manager's maximize: it is not of fixed size.
    EXPECT_NE(qt->frame()->minimumSize(), qt->frame()->maximumSize());

    // Each road in and out; the window manager offers no maximize to a
    // window in full screen (it has no frame then), so F11 leads back there.
    const std::string maximize = "wmctrl -i -r " + windowId + " -b add,maximized_vert,maximized_horz";
    const struct {
        const char* name;
        std::string in, out;
    } roads[] = {
        {"the maximize of the window manager", maximize, "xdotool key F11"},
        {"F11", "xdotool key F11", "xdotool key F11"},
        {"Alt+Enter", "xdotool key alt+Return", "xdotool key alt+Return"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_EQ(session->run(road.in), 0);
        EXPECT_TRUE(passUntil([&] { return qt->frame()->isFullScreen() && frameGeometry() == screen; }))
            << "full screen covers the monitor";
        EXPECT_TRUE(application->window().fullScreenActive);
        ASSERT_EQ(session->run(road.out), 0);
        EXPECT_TRUE(passUntil([&] { return !qt->frame()->isFullScreen() && frameGeometry() == windowed; }))
            << "back to the window as it was";
        EXPECT_FALSE(application->window().fullScreenActive);
    }
}

TEST_F(DesktopTest, ReturnClosingAMessageBoxStaysThereAndTheNextArrowReachesTheGame)
{
    int32_t team = chooseATeam();

    // The message box the game shows when no browser opens, closed with Return.
    // Return is pressed once the box has the keyboard, as a player would.
    session->launch("box=$(xdotool search --sync --onlyvisible --name '^No browser$' | head -1); "
                    "for i in $(seq 100); do [ \"$(xdotool getactivewindow)\" = \"$box\" ] && break; sleep 0.05; done; "
                    "sleep 0.2; xdotool key Return");
    platform::showMessageBox("Unable to open web browser window", "No browser");
    passFor(1500);
    EXPECT_EQ(game().screen(), 0) << "Return went to the message box alone";
    EXPECT_FALSE(app::appState().startApproved);
    EXPECT_TRUE(passUntil([&] { return qt->isForeground(); }, 2000)) << "the game window is active again";

    ASSERT_EQ(session->run("xdotool key Right"), 0);
    EXPECT_TRUE(passUntil([&] { return game().team() != team; }, 2000)) << "the next arrow reaches the game";
}

TEST_F(DesktopTest, AfterAnInfoDialogTheNextArrowReachesTheGame)
{
    int32_t team = chooseATeam();

    // The dialog opens in the next pass; Return presses its OK once it has the keyboard.
    session->launch("for i in $(seq 100); do [ \"$(xdotool getactivewindow)\" != " + windowId +
                    " ] && break; sleep 0.05; done; sleep 0.3; xdotool key Return");
    application->act(app::CmdInfoGameRules);
    application->pass();
    passFor(1000);
    EXPECT_EQ(game().screen(), 0);
    EXPECT_EQ(dialogs.sponsors, 0);
    EXPECT_TRUE(passUntil([&] { return qt->isForeground(); }, 2000)) << "the game window is active again";

    ASSERT_EQ(session->run("xdotool key Right"), 0);
    EXPECT_TRUE(passUntil([&] { return game().team() != team; }, 2000)) << "the next arrow reaches the game";
}

} // namespace
