// The re-texting of the menu bar and the side bar, run over every window
// backend the tests know (see window_backends.h).
#include "gfx/button_bar.h"
#include "resources/menus.h"
#include "tests/text/window_backends.h"
#include "text/localizer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Menu;
using text::Localizer;

// The side bar as start-up lays it out.
struct SideBarButton {
    // The table key the button is created with; before any load and after the table is emptied,
    // these keys are what the buttons show (see keyCaptions).
    const char* key;
    // The command the button sends; the same identifiers appear on the matching menu items, e.g.
    // 40002 for "How to play".
    uint32_t command;
    // Handed to bar.add with the button; the array order is the bar's order, so button(1) is
    // "[bgrp_compoinfo]", button(3) "[bgrp_reg]" and button(6) "[bgrp_send]".
    int height;
};
const SideBarButton sideBar[] = {
    {"[bgrp_gamerules]", 40002, 50}, {"[bgrp_compoinfo]", 40030, 50}, {"[bgrp_comporules]", 40004, 50},
    {"[bgrp_reg]", 40007, 49},       {"[bgrp_tolvarwww]", 40010, 40}, {"[bgrp_clientwww]", 40009, 40},
    {"[bgrp_send]", 40031, 49},
};

// Every item in localize order as "id text", drop-down items indented.
std::vector<std::string> menuLines(Menu* menu)
{
    // A window created with no menu gives null here, which yields no lines.
    std::vector<std::string> lines;
    if (!menu)
        return lines;
    for (int i = 0; i < menu->itemCount(); ++i) {
        // Top-level drop-down headers report id -1 and a top-level separator reports 65535 with
        // the text " ", giving "65535  " (id, joining space, blank text).
        lines.push_back(std::to_string(menu->itemId(i)) + " " + menu->itemText(i));
        // Only one level is walked: the items of a drop-down are listed, but not any drop-down of
        // theirs.
        if (Menu* dropDown = menu->subMenu(i)) {
            for (int j = 0; j < dropDown->itemCount(); ++j)
                lines.push_back("  " + std::to_string(dropDown->itemId(j)) + " " + dropDown->itemText(j));
        }
    }
    return lines;
}

// Each TEST_P runs once per backend returned by windowBackends(), the headless window and the Qt
// one.
class MenuAndCaptions : public testing::TestWithParam<const WindowBackend*> {
protected:
    // The window and its buttons exist before the localizer is attached to them, so every later
    // load re-texts both the menu and the side bar.
    void SetUp() override
    {
        window = makeWindow(&resources::mainMenu());
        // Everything after this step needs the window, so a failed creation ends the test here.
        ASSERT_TRUE(window);
        bar.setupVertical(442, 2, 120);
        for (const SideBarButton& b : sideBar)
            bar.add(new gfx::BarButton(b.key, b.command), b.height);
        // Creates the buttons in the window; the backends later read them back through each
        // button's windowHandle.
        bar.createAll(window.get());
        localizer.attachWindow(window.get());
        localizer.setButtonBar(&bar);
    }

    std::unique_ptr<platform::Window> makeWindow(const platform::MenuTemplate* menu)
    {
        // Also used by tests that need a second window or a custom menu on the same backend.
        return GetParam()->createWindow(menu);
    }

    // What the buttons show on the screen, first to last.
    std::vector<std::string> shownCaptions()
    {
        std::vector<std::string> captions;
        // Reads the text through the backend from the window itself, not from BarButton::caption,
        // so the check covers what reached the screen.
        bar.forEachButton([&](gfx::BarButton& b) { captions.push_back(GetParam()->buttonText(*window, b)); });
        return captions;
    }

    std::vector<std::string> keyCaptions() const
    {
        std::vector<std::string> keys;
        for (const SideBarButton& b : sideBar)
            keys.push_back(b.key);
        return keys;
    }

    // Counts from 0 in sideBar order by walking forEachButton.
    gfx::BarButton& button(int index)
    {
        gfx::BarButton* found = nullptr;
        int i = 0;
        bar.forEachButton([&](gfx::BarButton& b) {
            if (i++ == index)
                found = &b;
        });
        return *found;
    }

    // Members are destroyed in reverse order: the localizer first, then the bar, then the window
    // the other two point at.
    std::unique_ptr<platform::Window> window;
    gfx::ButtonBar bar;
    Localizer localizer;
};

// The first pass captures the resource keys; after English, Swedish and English again, the menu
// and the captions must equal the first English pass exactly.
TEST_P(MenuAndCaptions, EnglishSwedishEnglishShowsTheFirstEnglishAgain)
{
    const std::vector<std::string> keys = menuLines(window->menu());
    // 24 lines: Game 1+3, Info 1+4, Internet 1+4, Settings 1+4 plus the top-level separator,
    // Language 1+3, i.e. 4+5+5+6+4.
    ASSERT_EQ(24u, keys.size());

    localizer.loadEnglish();
    const std::vector<std::string> english = menuLines(window->menu());
    const std::vector<std::string> englishCaptions = shownCaptions();
    EXPECT_EQ((std::vector<std::string>{"-1 Game",
                                        "  40001 New Game (F1)",
                                        "  40028 Start Game (space)",
                                        "  40024 Quit (Alt+F4)",
                                        "-1 Info",
                                        "  40002 How to play",
                                        "  40030 Info about competition",
                                        "  40004 Rules of competition",
                                        "  40006 About www.tolvar.example",
                                        "-1 Internet",
                                        "  40007 Register score",
                                        "  40031 Send the game to a friend",
                                        "  40010 www.tolvar.example",
                                        "  40009 www.rinkcup.example",
                                        "-1 Settings",
                                        "  40032 Music On",
                                        "  40033 Music Off",
                                        "  40034 Sound Fx On",
                                        "  40035 Sound Fx Off",
                                        "65535  ",
                                        "-1 Language",
                                        "  40029 Finnish",
                                        "  40025 English",
                                        "  40026 Swedish"}),
              english);
    // Side-bar captions come from the "[bgrp_...]" keys, so they may carry a '\n' where the menu
    // text of the same command has none.
    EXPECT_EQ(
        (std::vector<std::string>{"How to play", "Info about\ncompetition", "Rules of\ncompetition", "Register score",
                                  "www.tolvar.example", "www.rinkcup.example", "Send the game\nto a friend"}),
        englishCaptions);

    localizer.loadSwedish();
    const std::vector<std::string> swedish = menuLines(window->menu());
    ASSERT_EQ(24u, swedish.size());
    EXPECT_EQ("-1 Spel", swedish[0]);
    EXPECT_EQ("  40001 Nytt spel (F1)", swedish[1]);
    // Index 18 is the last Settings item, and index 19 the separator that keeps its blank text in
    // every language.
    EXPECT_EQ("  40035 Ljudeffekter Av", swedish[18]);
    EXPECT_EQ("65535  ", swedish[19]);
    // The Language menu stays in English whatever language is loaded.
    EXPECT_EQ("  40025 English", swedish[22]);
    EXPECT_EQ("T\xE4vlings-\ninformation", shownCaptions()[1]);

    localizer.loadEnglish();
    EXPECT_EQ(english, menuLines(window->menu()));
    EXPECT_EQ(englishCaptions, shownCaptions());
    // Only the texts changed: every identifier is the one of the resource.
    const std::vector<std::string> again = menuLines(window->menu());
    // find(' ', 2) skips the indent: "  40001 New Game (F1)" gives "  40001", "-1 Game" gives
    // "-1", "65535  " gives "65535", so only the identifier parts are compared.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].substr(0, keys[i].find(' ', 2)), again[i].substr(0, again[i].find(' ', 2)));
}

// In English, buttons 1 and 6 break over two lines and button 3 uses one; in Finnish button 1
// shrinks to one line.
TEST_P(MenuAndCaptions, TwoLineCaptionsShowOnTwoLines)
{
    localizer.loadEnglish();
    EXPECT_EQ(2, GetParam()->buttonLines(*window, button(1)));
    EXPECT_EQ(2, GetParam()->buttonLines(*window, button(6)));
    EXPECT_EQ(1, GetParam()->buttonLines(*window, button(3)));
    localizer.loadFinnish();
    EXPECT_EQ(1, GetParam()->buttonLines(*window, button(1)));
    // Reads the caption stored on the BarButton, not what the backend shows.
    EXPECT_EQ("L\xE4het\xE4 peli\nkavereille", button(6).caption());
}

// Attaching the same window again empties the table and puts the keys back on the menu and
// buttons, yet keeps the attachment, as the Swedish load at the end shows.
TEST_P(MenuAndCaptions, AttachingTheWindowAgainEmptiesTheTableAndShowsTheKeys)
{
    const std::vector<std::string> keys = menuLines(window->menu());
    localizer.loadEnglish();
    ASSERT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    localizer.attachWindow(window.get());
    EXPECT_EQ(0, localizer.count());
    // A miss returns this text rather than the key.
    EXPECT_STREQ("[translation missing]", localizer.lookup("[mnu_game]"));
    EXPECT_EQ(keys, menuLines(window->menu()));
    EXPECT_EQ(keyCaptions(), shownCaptions());
    localizer.loadSwedish();
    EXPECT_EQ("-1 Spel", menuLines(window->menu())[0]);
}

// The template entries are text, id, a flag and child items. After a load only the first entry (id
// 65535, flag true) keeps its blank text; the blank drop-down item 40100 is looked up like any key
// and shows the miss text. After clear() every item shows its own key again, blank ones included.
TEST_P(MenuAndCaptions, UnknownKeysShowMissingButTheBlankSeparatorStaysBlank)
{
    const platform::MenuTemplate custom = {
        {" ", 65535, true, {}},
        {"[mnu_game]", 0, false, {{" ", 40100, false, {}}, {"[no_such_key]", 40101, false, {}}}},
    };
    // Attaching this window detaches the fixture's window from the localizer.
    std::unique_ptr<platform::Window> other = makeWindow(&custom);
    localizer.attachWindow(other.get());
    localizer.loadEnglish();
    EXPECT_EQ((std::vector<std::string>{"65535  ", "-1 Game", "  40100 [translation missing]",
                                        "  40101 [translation missing]"}),
              menuLines(other->menu()));
    localizer.clear();
    EXPECT_EQ((std::vector<std::string>{"65535  ", "-1 [mnu_game]", "  40100  ", "  40101 [no_such_key]"}),
              menuLines(other->menu()));
}

// A window without a menu takes nothing from the localizer: the table stays loaded and the
// fixture's window menu, as well as the side bar, still follow later loads.
TEST_P(MenuAndCaptions, AWindowWithoutMenuKeepsTheTableAndTheMenuOfBefore)
{
    std::unique_ptr<platform::Window> plain = makeWindow(nullptr);
    ASSERT_EQ(nullptr, plain->menu());
    localizer.loadFinnish();
    localizer.attachWindow(plain.get());
    EXPECT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    EXPECT_EQ("-1 Peli", menuLines(window->menu())[0]);
    localizer.loadSwedish();
    EXPECT_EQ("Spelinstruktioner", shownCaptions()[0]);
    EXPECT_EQ("-1 Spel", menuLines(window->menu())[0]);
}

// The second attachment restores the keys on the first menu, and from then on loads change only
// the second window's menu.
TEST_P(MenuAndCaptions, AttachingAnotherWindowGivesTheFirstMenuItsKeysBack)
{
    const std::vector<std::string> keys = menuLines(window->menu());
    localizer.loadEnglish();
    std::unique_ptr<platform::Window> second = makeWindow(&resources::mainMenu());
    localizer.attachWindow(second.get());
    EXPECT_EQ(keys, menuLines(window->menu()));
    localizer.loadSwedish();
    EXPECT_EQ("-1 Spel", menuLines(second->menu())[0]);
    EXPECT_EQ(keys, menuLines(window->menu()));
}

// attachWindow(nullptr) restores the keys but keeps the table. The bar is detached before the
// window is destroyed, and a later load still fills the table with nothing attached.
TEST_P(MenuAndCaptions, ALetGoWindowIsLeftWithItsKeysAndNotTouchedAgain)
{
    const std::vector<std::string> keys = menuLines(window->menu());
    localizer.loadEnglish();
    localizer.attachWindow(nullptr);
    EXPECT_EQ(keys, menuLines(window->menu()));
    EXPECT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    localizer.setButtonBar(nullptr);
    window.reset();
    localizer.loadSwedish();
    EXPECT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    EXPECT_STREQ("Spel", localizer.lookup("[mnu_game]"));
}

// Two localizers are attached to the same window here; when the inner one is destroyed its Swedish
// texts stay on screen, unlike on re-attachment, where keys come back.
TEST_P(MenuAndCaptions, DestroyingTheLocalizerLeavesMenuAndButtonsAlone)
{
    {
        Localizer own;
        own.attachWindow(window.get());
        own.setButtonBar(&bar);
        own.loadSwedish();
    }
    EXPECT_EQ("-1 Spel", menuLines(window->menu())[0]);
    EXPECT_EQ("Spelinstruktioner", shownCaptions()[0]);
}

// The backend name becomes the test-name suffix, e.g.
// Backends/MenuAndCaptions.TwoLineCaptionsShowOnTwoLines/Headless.
std::string backendName(const testing::TestParamInfo<const WindowBackend*>& param)
{
    return param.param->name;
}

INSTANTIATE_TEST_SUITE_P(Backends, MenuAndCaptions, testing::ValuesIn(windowBackends()), backendName);

} // namespace
