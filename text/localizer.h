// The text table of the current language, and the re-texting of the main
// window's menu and side-bar buttons whose initial texts are text keys.
#pragma once

#include "text/string_tables.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {
class ButtonBar;
}
namespace platform {
class Menu;
class Window;
} // namespace platform

namespace text {

class Localizer {
public:
    static constexpr const char* Missing = "[translation missing]";

    Localizer() = default;
    // Frees everything without touching the menu or the buttons, which may
    // already be gone at exit.
    ~Localizer();
    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    // Each puts the keys back, fills the table with the language's texts,
    // re-texts the menu and the buttons and redraws the menu bar.
    void loadFinnish() { load(Language::Finnish); }
    void loadEnglish() { load(Language::English); }
    void loadSwedish() { load(Language::Swedish); }
    void load(Language language);

    // Appends copies; duplicates are not looked for.
    void addText(std::string_view key, std::string_view text);
    // The text stays valid until the next clear(); Missing for an unknown key.
    const char* lookup(std::string_view key) const;
    // Puts the keys back into the menu and the buttons, then empties the table.
    void clear();
    int count() const { return static_cast<int>(keys_.size()); }

    // A window with a menu empties the table (its previous menu gets its keys
    // back) and has its menu re-texted from now on; a window without one keeps
    // the previous menu. Null lets go of the window and its menu. Neither the
    // window nor the bar is owned: they must stay alive until they are let go
    // (null) or the localizer is destroyed, which leaves them alone.
    void attachWindow(platform::Window* window);
    void setButtonBar(gfx::ButtonBar* bar) { buttonBar_ = bar; }

    void localizeMenu();
    void localizeCaptions();
    void restoreMenu();
    void restoreCaptions();

private:
    template <typename F> void forEachMenuItem(F&& f);

    // Deques: appending never moves the strings that lookup has handed out.
    std::deque<std::string> keys_;
    std::deque<std::string> texts_;

    platform::Window* window_ = nullptr;
    platform::Menu* menu_ = nullptr;
    gfx::ButtonBar* buttonBar_ = nullptr;
    std::vector<std::string> savedMenuKeys_;
    std::vector<std::string> savedCaptionKeys_;
    bool captionsLocalized_ = false;
    bool shuttingDown_ = false;
};

// The program's one localizer.
Localizer& localizer();

} // namespace text
