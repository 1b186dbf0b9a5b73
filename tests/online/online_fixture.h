// Headless backends for the dialogs, the shell and the settings, the English
// texts, and a main window to own the dialogs.
#pragma once

#include "gfx/main_window.h"
#include "platform/dialog.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_window.h"
#include "platform/shell.h"
#include "text/localizer.h"
#include "text/settings.h"

#include <gtest/gtest.h>

namespace testing_support {

// Key under which the settings are opened in SetUp; backslashes separate its parts as in a
// registry path.
inline const char* const SettingsPath = "SOFTWARE\\tolvar\\Puckvale";

// Each test gets headless window, dialog, shell and registry backends, open settings and English
// texts, and all of them are removed again after the test.
class OnlineTest : public ::testing::Test {
protected:
    // The registry is installed before the settings are opened, and TearDown works in reverse
    // order, closing the settings before it unsets the registry and the other backends.
    void SetUp() override
    {
        platform::setWindowSystem(&windows);
        platform::setDialogSystem(&dialogs);
        platform::setShell(&shell);
        platform::setRegistry(&registry);
        text::settings().open(SettingsPath);
        text::localizer().loadEnglish();
    }
    void TearDown() override
    {
        text::settings().close();
        platform::setRegistry(nullptr);
        platform::setShell(nullptr);
        platform::setDialogSystem(nullptr);
        platform::setWindowSystem(nullptr);
    }
    // Returns the text for key in whichever language was loaded last; a subclass that loads
    // another language gets that language here.
    std::string english(const char* key) { return text::localizer().lookup(key); }
    // Marks the test failed if no dialog has run yet, then returns the most recent run.
    const platform::HeadlessDialogRun& lastRun()
    {
        EXPECT_FALSE(dialogs.runs.empty());
        return dialogs.runs.back();
    }

    // Members whose addresses are handed to the platform setters; TearDown clears those pointers,
    // so no global is left pointing into a destroyed fixture.
    platform::HeadlessWindowSystem windows;
    platform::HeadlessDialogSystem dialogs;
    platform::HeadlessShell shell;
    platform::HeadlessRegistry registry;
};

} // namespace testing_support
