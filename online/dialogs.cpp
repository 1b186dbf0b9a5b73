#include "online/dialogs.h"

#include "gfx/main_window.h"
#include "online/links.h"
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
    void moved(Dialog&) override { owner_.present(); }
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
    bool yes = false;
};

class Info final : public OwnedProcedure {
public:
    Info(gfx::MainWindow& owner, const char*& heading, const char*& body)
        : OwnedProcedure(owner), heading_(heading), body_(body)
    {
    }
    void init(Dialog& dialog) override
    {
        if (heading_)
            dialog.setCaption(heading_);
        if (body_)
            dialog.setText(InfoText, body_);
        dialog.setText(InfoOk, lookup("[ok]"));
    }
    void command(Dialog& dialog, int id) override
    {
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
            openInBrowser(redirectLink(SponsorButton));
            dialog.end(id);
            break;
        case SponsorMore:
            dialog.messageBox(lookup("[sponsor_more_body]"), lookup("[sponsor_more]"), platform::MessageBoxButtons::Ok);
            break;
        case SponsorLater:
            dialog.end(id);
            startApproved_ = true;
            break;
        default:
            break;
        }
    }

private:
    bool& startApproved_;
};

} // namespace

bool askToRegister(gfx::MainWindow& owner)
{
    Question question(owner);
    question.run(questionTemplate());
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

} // namespace online
