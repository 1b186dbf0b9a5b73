/*
 * Runs Application::startUp on a headless clock, registry and machine, then checks what it leaves
 * in the shared registration record. Startup writes a computer id to the registry, sets the game
 * id and version, and takes the user name from the stored last login. It also clears the result
 * code and password. The best-score counter is bound to the record's bestScoreWords, so writes
 * through the counter change the record. A second start-up in the same process must reset that
 * counter to 0 without raising the tamper flag.
 */
#include "app/app_state.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "gfx/checked_counter.h"
#include "online/computer_id.h"
#include "online/registration.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/headless_registry.h"
#include "tests/app/fake_game.h"
#include "text/settings.h"

#include <gtest/gtest.h>

namespace {

// Declines registration and does nothing else, so startUp runs without any dialog needing an
// answer.
struct NoDialogs final : app::Dialogs {
    bool askToRegister(gfx::MainWindow&) override { return false; }
    void logIn(gfx::MainWindow&) override {}
    void showInfo(gfx::MainWindow&, const char*&, const char*&) override {}
    void sponsor(gfx::MainWindow&) override {}
    void sendGame(gfx::MainWindow&) override {}
};

TEST(StartUp, PreparesTheRegistrationRecord)
{
    platform::HeadlessClock clock;
    platform::HeadlessRegistry registry;
    platform::HeadlessMachine machine;
    platform::setClock(&clock);
    platform::setRegistry(&registry);
    platform::setMachine(&machine);
    std::string login = "anna@example.org";
    // The stored string value includes its terminating zero byte.
    registry.keys["SOFTWARE\\tolvar\\Puckvale"]["lastLogin"] = {platform::ValueType::String,
                                                                std::vector<uint8_t>(login.begin(), login.end() + 1)};
    online::RegistrationRecord& record = online::registrationRecord();
    // Leftovers from an earlier run that startUp must reset.
    record.resultCode = 3;
    record.password = "left over";
    // Cleared first, so the later tamperFlag check shows that the second start-up raised nothing.
    gfx::clearTamperFlag();

    testing_support::GameLog log;
    NoDialogs dialogs;
    auto makeGame = [&](app::GameHost&) { return std::make_unique<testing_support::FakeGame>(log); };
    {
        app::Application application(makeGame, dialogs);
        application.startUp();

        EXPECT_EQ(registry.keys[online::ComputerIdKey]["ID"].second.size(), 16u); // the machine has its id
        EXPECT_EQ(record.gameId, 22);
        EXPECT_EQ(record.version, 1);
        EXPECT_EQ(record.userName, login);
        EXPECT_EQ(record.resultCode, 0);
        EXPECT_EQ(record.password, "");
        gfx::CheckedCounter& best = app::appState().bestScore;
        EXPECT_EQ(best.storage(), record.bestScoreWords);
        // Copies the words before set() so the change can be seen in the record.
        uint32_t zeroWords[2] = {record.bestScoreWords[0], record.bestScoreWords[1]};
        best.set(4321);
        EXPECT_NE(zeroWords[0], record.bestScoreWords[0]); // the counter writes into the record
        EXPECT_EQ(best.get(), 4321);
        application.shutDown();
    }
    {
        // Another start-up in the same process clears the record under the
        // bound counter without that looking like tampering.
        app::Application application(makeGame, dialogs);
        application.startUp();
        EXPECT_EQ(app::appState().bestScore.get(), 0);
        EXPECT_FALSE(gfx::tamperFlag());
        application.shutDown();
    }
    // Unbinds the counter so it no longer writes into the record once this test ends.
    app::appState().bestScore.bindStorage(nullptr);
    text::settings().close();
    platform::setMachine(nullptr);
    platform::setRegistry(nullptr);
    platform::setClock(nullptr);
    online::computerId() = {};
}

} // namespace
