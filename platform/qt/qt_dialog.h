// Dialogs over Qt Widgets: a QDialog with fixed geometry converted from
// dialog units (MS Sans Serif 8 pt: 4 horizontal units are 6 pixels, 8
// vertical units 13), run by QDialog::exec, a nested modal loop as the
// Windows dialog manager's. Each control's object name is its id in decimal,
// so tests can find it.
#pragma once

#include "platform/dialog.h"

class QWidget;

namespace platform {

int dialogUnitsToPixelsX(int units);
int dialogUnitsToPixelsY(int units);

class QtDialogSystem final : public DialogSystem {
public:
    int run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure) override;
    MessageBoxAnswer messageBox(Window* owner, const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons) override;
    // Loads Qt's own translation of that language, so message-box buttons and
    // edit menus speak the game's language.
    void useLanguage(const std::string& code) override;
};

} // namespace platform
