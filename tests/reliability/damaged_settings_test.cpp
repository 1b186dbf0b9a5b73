// A damaged settings file must not cost the run its later writes: the
// sponsor click made in the same run lets the next start command start.
#include "app/app_state.h"
#include "app/application.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_window.h"
#include "platform/qt/qt_registry.h"
#include "resources/dialogs.h"
#include "tests/app/fake_game.h"
#include "text/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(DamagedSettings, SponsorNowThenStartStartsTheMatchInTheSameRun)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QDir().mkpath(home.path() + "/tolvar");
    QFile file(home.path() + "/tolvar/Puckvale.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One valid key, then a header cut off: the store must copy the file aside on open and still
    // take writes.
    file.write("[General]\nlanguage=dword:00000001\n[Gene");
    file.close();

    platform::QtRegistry registry;
    platform::HeadlessClock clock{1000};
    platform::HeadlessWindowSystem windows;
    platform::HeadlessDialogSystem dialogBoxes;
    platform::HeadlessShell shell;
    // Each headless service becomes the global one; they are removed in reverse order at the end,
    // after the application is gone.
    platform::setRegistry(&registry);
    platform::setClock(&clock);
    platform::setWindowSystem(&windows);
    platform::setDialogSystem(&dialogBoxes);
    platform::setShell(&shell);
    // appState() is shared by the whole process, so the flag is reset to make the checks below
    // start from false.
    app::appState().startApproved = false;

    testing_support::GameLog log;
    app::OnlineDialogs dialogs;
    {
        // The application lives in this inner scope so it is destroyed before the settings are
        // closed and the services removed.
        app::Application application(
            [&log](app::GameHost&) {
                auto game = std::make_unique<testing_support::FakeGame>(log);
                game->teamNumber = 3;
                game->screenNumber = 0;
                return game;
            },
            dialogs);
        testing::internal::CaptureStderr();
        application.startUp();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Puckvale.ini.damaged"), std::string::npos) << said;

        // The answer is queued before the dialog opens, so the headless dialog returns SponsorNow
        // when the start command raises it.
        dialogBoxes.press(resources::SponsorNow);
        application.window().postCommand(app::CmdStartGame);
        application.pass();
        application.pass(); // the sponsor dialog
        EXPECT_EQ(dialogBoxes.runs.size(), 1u);
        // Answering the dialog does not approve the start; only the next start command does.
        EXPECT_FALSE(app::appState().startApproved);

        application.window().postCommand(app::CmdStartGame);
        application.pass();
        EXPECT_TRUE(app::appState().startApproved);
        // Still one run: the stored answer was used, so the question was not asked again.
        EXPECT_EQ(dialogBoxes.runs.size(), 1u) << "the sponsor question came back";
        application.shutDown();
    }
    text::settings().close();
    platform::setShell(nullptr);
    platform::setDialogSystem(nullptr);
    platform::setWindowSystem(nullptr);
    platform::setClock(nullptr);
    platform::setRegistry(nullptr);
}

} // namespace
