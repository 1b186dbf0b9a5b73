// Dialogs over Qt Widgets: a QDialog with fixed geometry converted from
// dialog units, which follow the dialog's font (a horizontal unit is a
// quarter of its average character width, a vertical unit an eighth of its
// height), run by QDialog::exec, a nested modal loop as the Windows dialog
// manager's. Each control's object name is its id in decimal, so tests can
// find it.
#pragma once

#include "platform/dialog.h"

class QWidget;

namespace platform {

class QtDialogSystem final : public DialogSystem {
public:
    int run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure) override;
    MessageBoxAnswer messageBox(Window* owner, const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons) override;
    // Loads Qt's own translation of that language, so edit menus and the
    // like speak the game's language; Debian's Swedish one predates the
    // message-box buttons of Qt 6, so those take the game's captions.
    void useLanguage(const std::string& code, const MessageBoxTexts& buttons) override;
};

} // namespace platform
