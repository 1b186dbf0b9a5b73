/*
 * Keeps the current language's texts as parallel key and text deques, filled by load from the
 * string tables, and swaps the texts of the main window's menu items and of the button bar's
 * captions between their keys and the looked-up texts. Localizing saves each current text, taken
 * to be a key, in walk order; restoring writes the saved keys back in that same order. Every path
 * that empties or refills the table restores first, so items hold keys whenever they are read.
 */
#include "text/localizer.h"

#include "gfx/button_bar.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace text {
namespace {
// What a menu item's text can hold when it is read back.
constexpr size_t MenuTextLimit = 199;
// The disabled item that parts the Language menu from the others on the bar.
constexpr std::string_view BlankSeparator = " ";
} // namespace

Localizer::~Localizer()
{
    // Set before clear, so the restores only drop their saved keys and write nothing into a menu
    // or bar that may already be gone.
    shuttingDown_ = true;
    clear();
}

void Localizer::load(Language language)
{
    // Restoring first puts the keys back into the menu, so localizeMenu reads keys and not the
    // previous language's texts.
    clear();
    for (const TextRow& row : textRows())
        addText(row.key, textFor(row, language));
    localizeMenu();
    localizeCaptions();
    if (window_)
        window_->drawMenuBar();
    // The buttons of message boxes follow the game's language.
    static const char* const codes[] = {"fi", "en", "sv"};
    // Indexed like the string table's columns; the button texts point into texts_ and stay valid
    // until the next clear.
    platform::dialogSystem().useLanguage(codes[static_cast<int>(language)],
                                         {lookup("[ok]"), lookup("[cancel]"), lookup("[yes]"), lookup("[no]")});
}

void Localizer::addText(std::string_view key, std::string_view text)
{
    keys_.emplace_back(key);
    texts_.emplace_back(text);
}

const char* Localizer::lookup(std::string_view key) const
{
    // Linear search; with duplicate keys the first one added wins.
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key)
            return texts_[i].c_str();
    }
    return Missing;
}

void Localizer::clear()
{
    restoreMenu();
    restoreCaptions();
    keys_.clear();
    texts_.clear();
    savedMenuKeys_.clear();
    savedCaptionKeys_.clear();
}

void Localizer::attachWindow(platform::Window* window)
{
    if (!window) {
        // Letting go of a window that is about to close: its menu gets its
        // keys back and is never touched again.
        restoreMenu();
        menu_ = nullptr;
        window_ = nullptr;
        return;
    }
    window_ = window;
    platform::Menu* menu = window->menu();
    if (menu) {
        // Runs while menu_ is still the old menu, so that menu gets its keys back; the table stays
        // empty until the next load.
        clear();
        menu_ = menu;
    }
}

// The top-level items in order, each followed by the items of its drop-down.
template <typename F> void Localizer::forEachMenuItem(F&& f)
{
    // Localize and restore both walk in this order, so the n-th saved key goes back to the n-th
    // item visited as long as the menu keeps its shape.
    for (int i = 0; i < menu_->itemCount(); ++i) {
        f(*menu_, i, true);
        platform::Menu* dropDown = menu_->subMenu(i);
        if (!dropDown)
            continue;
        for (int j = 0; j < dropDown->itemCount(); ++j)
            f(*dropDown, j, false);
    }
}

void Localizer::localizeMenu()
{
    if (!menu_)
        return;
    restoreMenu();
    forEachMenuItem([this](platform::Menu& menu, int position, bool topLevel) {
        std::string key = menu.itemText(position).substr(0, MenuTextLimit);
        int id = menu.itemId(position);
        // Only the blank top-level separator keeps its text; any other item whose text is no key
        // becomes Missing.
        std::string text = topLevel && key == BlankSeparator ? key : lookup(key);
        // Saved even for the separator, so positions stay aligned with the walk.
        savedMenuKeys_.push_back(std::move(key));
        menu.setItemText(position, id, text);
    });
}

void Localizer::restoreMenu()
{
    if (!menu_ || savedMenuKeys_.empty())
        return;
    if (!shuttingDown_) {
        size_t next = 0;
        forEachMenuItem([&](platform::Menu& menu, int position, bool) {
            if (next < savedMenuKeys_.size())
                menu.setItemText(position, menu.itemId(position), savedMenuKeys_[next++]);
        });
    }
    savedMenuKeys_.clear();
}

void Localizer::localizeCaptions()
{
    restoreCaptions();
    if (buttonBar_) {
        buttonBar_->forEachButton([this](gfx::BarButton& button) {
            // Empty captions are skipped here and in restoreCaptions alike, which keeps the saved
            // keys aligned with the captioned buttons.
            if (button.caption().empty())
                return;
            savedCaptionKeys_.push_back(button.caption());
            button.setCaption(lookup(savedCaptionKeys_.back()));
        });
    }
    captionsLocalized_ = true;
}

void Localizer::restoreCaptions()
{
    if (!captionsLocalized_ || savedCaptionKeys_.empty())
        return;
    if (!shuttingDown_ && buttonBar_) {
        size_t next = 0;
        buttonBar_->forEachButton([&](gfx::BarButton& button) {
            if (!button.caption().empty() && next < savedCaptionKeys_.size())
                button.setCaption(savedCaptionKeys_[next++]);
        });
    }
    savedCaptionKeys_.clear();
    captionsLocalized_ = false;
}

Localizer& localizer()
{
    // Built on first use and destroyed at exit, which is why the destructor sets shuttingDown_.
    static Localizer instance;
    return instance;
}

} // namespace text
