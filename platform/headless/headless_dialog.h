// Dialogs that exist only in memory. A test queues what the user does (press a
// button, type into a field, move the dialog, close it) and how message boxes
// are answered; each dialog runs the real procedure through that script and
// leaves a record of what it showed.
#pragma once

#include "platform/dialog.h"

#include <deque>
#include <map>

namespace platform {

struct HeadlessMessageBox {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};

// One dialog as it was when it closed, or when the script ran out while it was
// still open.
struct HeadlessDialogRun {
    int templateId = 0;
    Window* owner = nullptr;
    std::string caption;
    std::map<int, std::string> texts; // by control id
    int focus = 0;                    // 0: the procedure chose none
    std::vector<HeadlessMessageBox> messageBoxes;
    bool ended = false; // false: still open when the script ran out
    int result = -1;
    // Each background work: the texts as they stood when it started, and
    // the presses that came while it ran and reached nothing.
    std::vector<std::map<int, std::string>> textsWhenWorkStarted;
    int pressesWhileBusy = 0;
};

// A message box shown outside any dialog.
struct HeadlessOwnedMessageBox {
    Window* owner = nullptr;
    HeadlessMessageBox box;
};

class HeadlessDialogSystem final : public DialogSystem {
public:
    int run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure) override;
    MessageBoxAnswer messageBox(Window* owner, const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons) override;
    void useLanguage(const std::string& code, const MessageBoxTexts& buttons) override
    {
        language = code;
        buttonTexts = buttons;
    }

    // The user's script, used up by the dialogs in the order they open. A
    // press reaches the procedure only for a push button of the dialog, typing
    // only for an edit field.
    void press(int id) { script.push_back({Action::Press, id, {}}); }
    void type(int id, const std::string& text) { script.push_back({Action::Type, id, text}); }
    void move() { script.push_back({Action::Move, 0, {}}); }
    void close() { script.push_back({Action::Close, 0, {}}); } // Escape or the close box
    // What the user does while a background work runs: these steps are taken
    // from the front of the script while it runs, never at other times.
    void pressWhileBusy(int id) { script.push_back({Action::BusyPress, id, {}}); }
    void closeWhileBusy() { script.push_back({Action::BusyClose, 0, {}}); }
    // Boxes without a queued answer are answered with their first button.
    std::deque<MessageBoxAnswer> messageBoxAnswers;

    std::vector<HeadlessDialogRun> runs;
    std::vector<HeadlessOwnedMessageBox> ownedMessageBoxes;
    std::string language = "en";
    MessageBoxTexts buttonTexts;

private:
    friend class HeadlessDialog;
    enum class Action { Press, Type, Move, Close, BusyPress, BusyClose };
    struct Step {
        Action action;
        int id;
        std::string text;
    };
    std::deque<Step> script;
};

} // namespace platform
