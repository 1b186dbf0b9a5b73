// SIGTERM and SIGINT end the program like closing its window: from the main
// loop and from inside a modal dialog, the shut-down stores the play time.
#include "app/app_state.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_shell.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_signals.h"
#include "tests/app/fake_game.h"
#include "text/settings.h"

#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const char* const SettingsPath = "SOFTWARE\\tolvar\\Puckvale";

// Builds a little-endian value from at most the first four bytes; fewer bytes leave the high bytes
// zero. For example, {0xe8, 0x03, 0, 0} gives 0x03e8 = 1000.
uint32_t dwordOf(const std::vector<uint8_t>& bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes.size() && i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

struct Case {
    int signal;
    bool inDialog;
};

class SignalQuit : public ::testing::TestWithParam<Case> {};

TEST_P(SignalQuit, StoresThePlayTimeAndEnds)
{
    const Case c = GetParam();
    platform::HeadlessRegistry registry;
    platform::HeadlessShell shell;
    registry.keys[SettingsPath]["time"] = {platform::ValueType::Dword, {0xe8, 0x03, 0, 0}}; // 1000
    registry.keys[SettingsPath]["lastLogin"] = {platform::ValueType::String, {'a', '@', 'b', 0}};
    platform::setRegistry(&registry);
    platform::setShell(&shell);
    platform::installQtWindowSystem();
    platform::installQtQuitOnSignals();
    // Cleared before start-up so that the expectation near the end shows that quitting on a signal
    // never approved a start.
    app::appState().startApproved = false;

    testing_support::GameLog log;
    app::OnlineDialogs dialogs;
    app::Application application(
        [&log](app::GameHost&) {
            auto game = std::make_unique<testing_support::FakeGame>(log);
            game->teamNumber = 3;
            game->screenNumber = 2;
            return game;
        },
        dialogs);
    application.startUp();
    // The stored time is 1000. After shut-down the test expects 1000 + 5000 = 6000 in the
    // registry.
    app::appState().runPlayTime = 5000;

    testing::internal::CaptureStderr();
    if (c.inDialog) {
        // Not sponsored: the start command opens the sponsor dialog, which
        // only its buttons end; the signal comes while it is open.
        application.window().postCommand(app::CmdStartGame);
        // The timer fires 200 ms later, inside the loop that the sponsor dialog runs. So the
        // signal arrives while the dialog is open, not before the command is handled.
        QTimer::singleShot(200, [&c] { std::raise(c.signal); });
    } else {
        std::raise(c.signal);
    }
    int passes = 0;
    // The 500-pass cap makes a signal that fails to end the application fail the expectation
    // below, instead of hanging the test.
    while (application.isRunning() && passes < 500) {
        application.pass();
        ++passes;
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(application.isRunning());
    EXPECT_FALSE(app::appState().startApproved);
    EXPECT_NE(said.find("received"), std::string::npos) << said;
    // The play time is written during shutDown, so the registry is read only after it. lastLogin
    // must come through unchanged.
    application.shutDown();
    EXPECT_EQ(dwordOf(registry.keys[SettingsPath]["time"].second), 6000u);
    EXPECT_EQ(registry.keys[SettingsPath]["lastLogin"].second, (std::vector<uint8_t>{'a', '@', 'b', 0}));

    // Closing the settings and clearing both platform hooks lets the next parameter case install
    // its own registry and shell.
    text::settings().close();
    platform::setShell(nullptr);
    platform::setRegistry(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuit,
                         ::testing::Values(Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGTERM, true},
                                           Case{SIGINT, true}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // The name combines the signal and where it arrives; for example,
                             // Case{SIGINT, true} becomes "IntInADialog".
                             return std::string(param.param.signal == SIGTERM ? "Term" : "Int") +
                                    (param.param.inDialog ? "InADialog" : "InTheMainLoop");
                         });

} // namespace
