/*
 * Runs a dialog procedure against a script of user steps instead of a real window. run makes a
 * HeadlessDialog that writes every caption, text, focus, message box and ending into a
 * HeadlessDialogRun. It calls the procedure's init, feeds it steps from the front of the shared
 * script until the dialog ends or the script is empty, and then appends the record to runs.
 * Message boxes inside and outside dialogs take answers in order from one shared queue. Busy steps
 * are consumed only by runInBackground, while its worker thread runs.
 */
#include "platform/headless/headless_dialog.h"

#include <algorithm>
#include <thread>

namespace platform {
namespace {

MessageBoxAnswer firstButton(MessageBoxButtons buttons)
{
    return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
}

} // namespace

class HeadlessDialog final : public Dialog {
public:
    HeadlessDialog(const DialogTemplate& dialog, HeadlessDialogRun& record, HeadlessDialogSystem& system)
        : template_(dialog), record_(record), answers_(system.messageBoxAnswers), system_(system)
    {
        // Every control of the template starts with an empty text, so the record lists all
        // controls even when the procedure sets none.
        for (const ControlTemplate& control : dialog.controls)
            record_.texts[control.id] = "";
    }

    void setCaption(const std::string& text) override { record_.caption = text; }
    void setText(int id, const std::string& text) override
    {
        // Ids not in the template are ignored, so the recorded texts never gain entries for
        // controls the dialog lacks.
        if (control(id))
            record_.texts[id] = text;
    }
    std::string text(int id) const override
    {
        auto found = record_.texts.find(id);
        return found == record_.texts.end() ? std::string() : found->second;
    }
    void focus(int id) override
    {
        if (control(id))
            record_.focus = id;
    }
    void end(int result) override
    {
        record_.ended = true;
        record_.result = result;
    }
    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons) override
    {
        // Shares the system's answer queue, so boxes in dialogs and outside them draw answers in
        // the order they are shown.
        MessageBoxAnswer answer = firstButton(buttons);
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        record_.messageBoxes.push_back({text, caption, buttons, answer});
        return answer;
    }

    bool runInBackground(const BackgroundWork& work) override
    {
        // The snapshot is taken before the worker starts, so the test sees what the dialog showed
        // during the work even if the procedure changes the texts afterwards.
        record_.textsWhenWorkStarted.push_back(record_.texts);
        std::atomic<bool> abort{false};
        std::thread worker([&] { work(abort); });
        // The user's steps while the work runs: only Cancel and closing reach
        // anything, and what they reach is the abort flag.
        auto& script = system_.script;
        // Only an unbroken run of busy steps at the front is taken. The first other step stops the
        // loop and is left for run. For example, BusyPress on a button other than Cancel, then
        // BusyPress(IdCancel), then Press counts one busy press, sets abort, and leaves the Press.
        while (!script.empty() && (script.front().action == HeadlessDialogSystem::Action::BusyPress ||
                                   script.front().action == HeadlessDialogSystem::Action::BusyClose)) {
            HeadlessDialogSystem::Step step = script.front();
            script.pop_front();
            if (step.action == HeadlessDialogSystem::Action::BusyClose || step.id == IdCancel)
                abort = true;
            else
                ++record_.pressesWhileBusy;
        }
        // Joining before the return keeps abort alive for the work, which captures it by
        // reference. The result is false whenever Cancel or closing came, whether or not the work
        // looked at the flag.
        worker.join();
        return !abort;
    }

    const ControlTemplate* control(int id) const
    {
        auto found = std::find_if(template_.controls.begin(), template_.controls.end(),
                                  [id](const ControlTemplate& c) { return c.id == id; });
        return found == template_.controls.end() ? nullptr : &*found;
    }

private:
    const DialogTemplate& template_;
    HeadlessDialogRun& record_;
    std::deque<MessageBoxAnswer>& answers_;
    HeadlessDialogSystem& system_;
};

namespace {

bool isButton(ControlKind kind)
{
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

bool isEdit(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::PasswordEdit;
}

} // namespace

int HeadlessDialogSystem::run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure)
{
    HeadlessDialogRun record;
    record.templateId = dialog.id;
    record.owner = owner;
    HeadlessDialog running(dialog, record, *this);
    procedure.init(running);
    // If init calls end(), the loop takes no step. If the script runs out first, the record keeps
    // ended false.
    while (!record.ended && !script.empty()) {
        Step step = script.front();
        script.pop_front();
        // Null for Move and Close, whose id is 0, and for ids the template lacks; only the Press
        // and Type branches look at it.
        const ControlTemplate* control = running.control(step.id);
        switch (step.action) {
        case Action::Press:
            // A press on an edit field or on an unknown id is used up and reaches nothing.
            if (control && isButton(control->kind))
                procedure.command(running, step.id);
            break;
        case Action::Type:
            if (control && isEdit(control->kind))
                running.setText(step.id, step.text);
            break;
        case Action::Move:
            procedure.moved(running);
            break;
        case Action::Close:
            // Closing sends Cancel as a command, so the procedure decides whether the dialog ends.
            procedure.command(running, IdCancel);
            break;
        case Action::BusyPress:
        case Action::BusyClose:
            break; // nothing was running
        }
    }
    runs.push_back(record);
    // Stays -1 when the dialog never ended.
    return record.result;
}

MessageBoxAnswer HeadlessDialogSystem::messageBox(Window* owner, const std::string& text, const std::string& caption,
                                                  MessageBoxButtons buttons)
{
    MessageBoxAnswer answer = firstButton(buttons);
    if (!messageBoxAnswers.empty()) {
        answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
    }
    ownedMessageBoxes.push_back({owner, {text, caption, buttons, answer}});
    return answer;
}

} // namespace platform
