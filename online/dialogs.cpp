/*
 * Builds each modal dialog as a procedure class. Its init fills texts from the localizer and its
 * command handles button ids, while OwnedProcedure ties it to the main window and repaints that
 * window when the dialog moves. The free functions at the end build one procedure, run it with its
 * template, and pass results back through the procedure's fields or the caller's references. LogIn
 * copies the typed name and password into the shared registration record and runs registerScore
 * through runInBackground. It then picks a page, a message or acceptance from the record's version
 * and result code.
 */
#include "online/dialogs.h"

#include "gfx/checked_counter.h"
#include "gfx/main_window.h"
#include "online/links.h"
#include "online/registration.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "resources/dialogs.h"
#include "text/localizer.h"
#include "text/settings.h"

namespace online {
namespace {

using namespace resources; // the templates and their control ids
using platform::Dialog;

std::string lookup(const char* key)
{
    return text::localizer().lookup(key);
}

// The main window is the owner: a moved dialog must not leave a hole in the
// game's picture, which no frame repaints while the dialog is open.
class OwnedProcedure : public platform::DialogProcedure {
public:
    explicit OwnedProcedure(gfx::MainWindow& owner) : owner_(owner) {}
    void moved(Dialog&) override { owner_.presentWhole(); }
    int run(const platform::DialogTemplate& dialog)
    {
        return platform::runDialog(dialog, owner_.windowHandle(), *this);
    }

protected:
    gfx::MainWindow& owner_;
};

class Question final : public OwnedProcedure {
public:
    using OwnedProcedure::OwnedProcedure;
    void init(Dialog& dialog) override
    {
        dialog.setText(QuestionYes, lookup("[yes]"));
        dialog.setText(QuestionNo, lookup("[no]"));
        dialog.setCaption(lookup("[regquery_head]"));
        dialog.setText(QuestionText, lookup("[regquery_body]"));
        dialog.focus(QuestionYes);
    }
    void command(Dialog& dialog, int id) override
    {
        // The close box answers no rather than doing nothing.
        if (id == QuestionYes || id == QuestionNo || id == platform::IdCancel) {
            yes = id == QuestionYes;
            dialog.end(id);
        }
    }
    // askToRegister reads this after run returns; it stays false unless Yes ended the dialog.
    bool yes = false;
};

class Info final : public OwnedProcedure {
public:
    // The caller's pointers are held by reference so that OK can null them in the caller.
    Info(gfx::MainWindow& owner, const char*& heading, const char*& body)
        : OwnedProcedure(owner), heading_(heading), body_(body)
    {
    }
    void init(Dialog& dialog) override
    {
        // A null heading or body leaves the template's own caption or text.
        if (heading_)
            dialog.setCaption(heading_);
        if (body_)
            dialog.setText(InfoText, body_);
        dialog.setText(InfoOk, lookup("[ok]"));
    }
    void command(Dialog& dialog, int id) override
    {
        // Only OK closes this dialog and clears the pointers; every other id, including the close
        // box, is ignored.
        if (id != InfoOk)
            return;
        heading_ = nullptr;
        body_ = nullptr;
        dialog.end(id);
    }

private:
    const char*& heading_;
    const char*& body_;
};

class Sponsor final : public OwnedProcedure {
public:
    Sponsor(gfx::MainWindow& owner, bool& startApproved) : OwnedProcedure(owner), startApproved_(startApproved) {}
    void init(Dialog& dialog) override
    {
        dialog.setCaption(lookup("[sponsor_head]"));
        dialog.setText(SponsorText, lookup("[sponsor_body]"));
        dialog.setText(SponsorNow, lookup("[sponsor_now]"));
        dialog.setText(SponsorMore, lookup("[sponsor_more]"));
        dialog.setText(SponsorLater, lookup("[sponsor_later]"));
    }
    void command(Dialog& dialog, int id) override
    {
        switch (id) {
        case SponsorNow:
            // The click is made once; the next start finds it stored and starts.
            text::settings().setDword("sponsor", 1);
            // Ends without approving the start, so startApproved stays as the caller set it.
            openInBrowser(redirectLink(SponsorButton), owner_.windowHandle());
            dialog.end(id);
            break;
        case SponsorMore:
            // Shows the extra text and keeps the dialog open.
            dialog.messageBox(lookup("[sponsor_more_body]"), lookup("[sponsor_more]"), platform::MessageBoxButtons::Ok);
            break;
        case SponsorLater:
            dialog.end(id);
            // Only Later sets the caller's flag.
            startApproved_ = true;
            break;
        default:
            break;
        }
    }

private:
    bool& startApproved_;
};

// The longest user name and password the server keeps.
constexpr size_t UserNameLimit = 64;
constexpr size_t PasswordLimit = 16;
// The caption is composed in a buffer of this size, terminator included.
constexpr size_t CaptionLimit = 100;
// The longest e-mail address the send-game dialog passes on.
constexpr size_t AddressLimit = 99;

class LogIn final : public OwnedProcedure {
public:
    LogIn(gfx::MainWindow& owner, const ScoreToRegister& score) : OwnedProcedure(owner), score_(score) {}
    void init(Dialog& dialog) override
    {
        std::string caption =
            lookup("[reg_head_begin]") + std::to_string(score_.bestScore.get()) + lookup("[reg_head_end]");
        // Begin text, score and end text are joined, then cut to 99 characters.
        dialog.setCaption(caption.substr(0, CaptionLimit - 1));
        dialog.setText(LogInText, lookup("[reg_body]"));
        // Filled from the shared record, so a later opening in the same run shows the last name
        // and password tried.
        dialog.setText(LogInUserName, record_.userName);
        dialog.setText(LogInPassword, record_.password);
        dialog.setText(LogInSend, lookup("[ok]"));
        dialog.setText(LogInCancel, lookup("[cancel]"));
        dialog.setText(LogInNewUser, lookup("[reg_newuser_btn]"));
        dialog.setText(LogInUserGroup, lookup("[reg_user_grp]"));
        dialog.setText(LogInPasswordGroup, lookup("[reg_passwd_grp]"));
        // Focus goes to the first empty field, or to Send when both are filled.
        if (record_.userName.empty())
            dialog.focus(LogInUserName);
        else if (record_.password.empty())
            dialog.focus(LogInPassword);
        else
            dialog.focus(LogInSend);
    }
    void command(Dialog& dialog, int id) override
    {
        switch (id) {
        case LogInNewUser:
            openInBrowser(redirectLink(NewUserButton), owner_.windowHandle());
            break;
        case LogInCancel:
            dialog.end(id);
            break;
        case LogInSend:
            send(dialog);
            break;
        default:
            break;
        }
    }

private:
    void send(Dialog& dialog)
    {
        record_.userName = dialog.text(LogInUserName).substr(0, UserNameLimit);
        record_.password = dialog.text(LogInPassword).substr(0, PasswordLimit);
        platform::clock().sleep(10);
        // An empty name or password does nothing: there is no message and the dialog stays open.
        if (record_.userName.empty() || record_.password.empty())
            return;

        // The record gets plain copies for the exchange; the score itself is read through the
        // checked counter.
        record_.score = score_.bestScore.get();
        record_.bestPlayTime = score_.bestPlayTime;
        record_.totalPlayTime = score_.totalPlayTime;
        record_.tampered = gfx::tamperFlag();
        record_.bestTeam = score_.bestTeam;
        dialog.setText(LogInSend, lookup("[reg_sending_btn]"));
        // The exchange takes seconds, or up to its time limits with a server
        // that does not answer: the dialog and the game window go on
        // answering meanwhile, and Cancel stops it.
        bool finished =
            dialog.runInBackground([this](const std::atomic<bool>& abort) { registerScore(record_, &abort); });
        // The score is cleared from the shared record whether or not the exchange finished.
        record_.score = 0;
        // An unfinished exchange ends the dialog as if Cancel had been pressed.
        if (!finished) {
            dialog.end(LogInCancel);
            return;
        }

        platform::Window* window = owner_.windowHandle();
        // An out-of-date program is told so; a score it sent still counts.
        if (record_.version > 1) {
            openVersionPage(record_.version, window);
            dialog.end(LogInSend);
        }
        // Codes 0 and 1 mean accepted. -1 is the code recordMissing sets when the HTTP library or
        // an entry point is missing, so the download page opens. 2 and 3 open the new-user and
        // password pages. Every other code, transport errors included, gets a message.
        switch (record_.resultCode) {
        case 0:
        case 1:
            accept(dialog);
            return;
        case -1:
            openDownloadPage(window);
            break;
        case 2:
            openInBrowser(redirectLink(NewUserButton), window);
            break;
        case 3:
            openPasswordReminder(record_.userName, window);
            break;
        default:
            dialog.messageBox(failureText(record_.resultCode), lookup("[net_err_head]"),
                              platform::MessageBoxButtons::Ok);
            break;
        }
        // Each case that does not accept relabels Send for another try and keeps the dialog open.
        dialog.setText(LogInSend, lookup("[reg_again_btn]"));
    }
    // What went wrong, in the player's words.
    static std::string failureText(int32_t code)
    {
        switch (code) {
        case platform::HttpErrorTimeout:
            return lookup("[net_err_timeout]");
        case platform::HttpErrorCannotConnect:
            return lookup("[net_err_refused]");
        case platform::HttpErrorHostNotFound:
            return lookup("[net_err_no_host]");
        case platform::HttpErrorServerStatus:
            return lookup("[net_err_server]");
        case platform::HttpErrorConnectionAborted:
            return lookup("[net_err_broken]");
        default: {
            std::string text = lookup("[net_err_other]");
            // Only the first {code} is replaced, and a text without one is shown as it is.
            // Example: code 12345 turns "error {code}" into "error 12345".
            size_t at = text.find("{code}");
            if (at != std::string::npos)
                text.replace(at, 6, std::to_string(code));
            return text;
        }
        }
    }
    void accept(Dialog& dialog)
    {
        // resetGameScore is optional; calling an empty std::function would throw
        // bad_function_call.
        if (score_.resetGameScore)
            score_.resetGameScore();
        // The best score is spent even if the player then declines the user page.
        score_.bestScore.set(0);
        platform::MessageBoxAnswer answer =
            dialog.messageBox(lookup("[regok_body]"), lookup("[regok_head]"), platform::MessageBoxButtons::OkCancel);
        // lastLogin is stored whatever the answer.
        text::settings().setString("lastLogin", record_.userName.c_str());
        if (answer == platform::MessageBoxAnswer::Ok)
            openUserPage(GameId, record_.userName, record_.password, owner_.windowHandle());
        dialog.end(LogInSend);
    }

    const ScoreToRegister& score_;
    // Bound to the single shared record, so entries last between openings and SendGame can read
    // userName.
    RegistrationRecord& record_ = registrationRecord();
};

class SendGame final : public OwnedProcedure {
public:
    using OwnedProcedure::OwnedProcedure;
    void init(Dialog& dialog) override
    {
        dialog.setCaption(lookup("[sendgame_head]"));
        dialog.setText(SendGameText, lookup("[sendgame_body]"));
        dialog.setText(SendGameSend, lookup("[sendgame_send]"));
        dialog.setText(SendGameCancel, lookup("[cancel]"));
        dialog.setText(SendGameSenderGroup, lookup("[sendgame_sender]"));
        dialog.setText(SendGameRecipientGroup, lookup("[sendgame_recipient]"));
        dialog.setText(SendGameSender, registrationRecord().userName);
    }
    void command(Dialog& dialog, int id) override
    {
        if (id == SendGameCancel) {
            dialog.end(id);
            return;
        }
        if (id != SendGameSend)
            return;
        // Both addresses are cut to 99 characters before they are passed on.
        std::string sender = dialog.text(SendGameSender).substr(0, AddressLimit);
        std::string recipient = dialog.text(SendGameRecipient).substr(0, AddressLimit);
        // Without a browser nothing was sent; the player has been told so,
        // and the addresses stay for another try.
        if (!openSendGamePage(GameId, sender, recipient, owner_.windowHandle()))
            return;
        // Yes keeps the dialog open for another recipient. In both cases the recipient field is
        // cleared and the sender stays.
        if (dialog.messageBox(lookup("[sent_body]"), lookup("[sent_head]"), platform::MessageBoxButtons::YesNo) ==
            platform::MessageBoxAnswer::No)
            dialog.end(id);
        dialog.setText(SendGameRecipient, "");
    }
};

} // namespace

bool askToRegister(gfx::MainWindow& owner)
{
    Question question(owner);
    question.run(questionTemplate());
    // The answer is read from the procedure after run returns.
    return question.yes;
}

void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body)
{
    Info(owner, heading, body).run(infoTemplate());
}

void offerSponsorClick(gfx::MainWindow& owner, bool& startApproved)
{
    Sponsor(owner, startApproved).run(sponsorTemplate());
}

void logIn(gfx::MainWindow& owner, const ScoreToRegister& score)
{
    LogIn(owner, score).run(logInTemplate());
}

void sendGame(gfx::MainWindow& owner)
{
    SendGame(owner).run(sendGameTemplate());
}

} // namespace online
