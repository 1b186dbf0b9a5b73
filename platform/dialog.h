// Modal dialogs built from templates in dialog units, with their controls
// addressed by id, run by a procedure that hears initialisation, commands and
// moves, as the Windows dialog manager runs them. Texts crossing this
// interface are Windows-1252 bytes; multi-line texts break lines with CR LF.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Window;

enum class ControlKind {
    PushButton,
    DefaultPushButton, // Enter presses it
    ReadOnlyText,      // multi-line read-only edit
    StaticText,
    GroupBox,
    Edit,         // one line
    PasswordEdit, // one line, typed characters hidden
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::PushButton;
    int x = 0, y = 0, width = 0, height = 0; // dialog units
    bool border = true;                      // ReadOnlyText
    bool verticalScrollBar = false;          // ReadOnlyText
};

struct DialogTemplate {
    int id = 0;
    int width = 0, height = 0; // dialog units
    bool systemMenu = false;   // the caption has a close box
    std::vector<ControlTemplate> controls;
};

// The ids the dialog manager itself sends: Enter without a default button
// sends Ok, Escape and the close box send Cancel.
enum : int { IdOk = 1, IdCancel = 2 };

enum class MessageBoxButtons { Ok, OkCancel, YesNo };

// The captions of message-box buttons; empty ones keep the backend's own.
struct MessageBoxTexts {
    std::string ok, cancel, yes, no;
};
enum class MessageBoxAnswer { Ok, Cancel, Yes, No };

// A running dialog as its procedure sees it.
class Dialog {
public:
    virtual ~Dialog() = default;
    virtual void setCaption(const std::string& text) = 0;
    // Unknown ids are ignored, as the set-text message to a missing control is.
    virtual void setText(int id, const std::string& text) = 0;
    virtual std::string text(int id) const = 0;
    virtual void focus(int id) = 0;
    // Closes the dialog after the current notification; runDialog returns result.
    virtual void end(int result) = 0;
    // A message box owned by this dialog.
    virtual MessageBoxAnswer messageBox(const std::string& text, const std::string& caption,
                                        MessageBoxButtons buttons) = 0;

    // Runs the work on another thread and returns when it has ended, while
    // the dialog stays modal and keeps answering: it and its owner repaint,
    // the window's timers fire. What the procedure set before the call is on
    // the screen before the work starts. Meanwhile every control but Cancel
    // is disabled, and Cancel, Escape or the close box set abort instead of
    // reaching the procedure. True when the work ran without abort being set.
    using BackgroundWork = std::function<void(const std::atomic<bool>& abort)>;
    virtual bool runInBackground(const BackgroundWork& work) = 0;
};

class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;
    virtual void init(Dialog& dialog) = 0;
    virtual void command(Dialog& dialog, int id) = 0;
    virtual void moved(Dialog& dialog) = 0;
};

class DialogSystem {
public:
    virtual ~DialogSystem() = default;
    // Runs the dialog modally over the owner (may be null) until the procedure
    // ends it; returns the result it gave, or -1 when the dialog could not run.
    virtual int run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure) = 0;
    // A message box over the owner (may be null), outside any dialog.
    virtual MessageBoxAnswer messageBox(Window* owner, const std::string& text, const std::string& caption,
                                        MessageBoxButtons buttons) = 0;
    // The language of the texts the dialog system itself shows (the edit
    // fields' menus and the like): "fi", "en" or "sv"; and the game's own
    // captions for the buttons of message boxes in that language.
    virtual void useLanguage(const std::string& code, const MessageBoxTexts& buttons) = 0;
};

// The backends install themselves here (Qt for the game, headless for tests).
DialogSystem& dialogSystem();
void setDialogSystem(DialogSystem* system);

inline int runDialog(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure)
{
    return dialogSystem().run(dialog, owner, procedure);
}

} // namespace platform
