// One dialog built and driven for real over Qt Widgets.
#include "gfx/checked_counter.h"
#include "online/computer_id.h"
#include "online/dialogs.h"
#include "online/http_transport.h"
#include "online/links.h"
#include "online/registration.h"
#include "platform/cp1252.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/headless_machine.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"
#include "resources/dialogs.h"
#include "tests/net/fake_program.h"
#include "tests/net/hostile_server.h"
#include "tests/online/online_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

using testing_support::OnlineTest;

// Adds the Qt window system and a real game window that owns the dialogs, with Swedish texts
// loaded after the fixture's English.
class QtDialogTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        platform::installQtWindowSystem(); // the Qt window and its dialogs
        owner = std::make_unique<gfx::MainWindow>("Puckvale");
        // The size is set before create().
        owner->setFramebufferSize(440, 330);
        owner->create();
        // Swedish is loaded last, so each test's texts, and Qt's own button texts, are Swedish
        // unless the test loads another language.
        text::localizer().loadSwedish();
    }
    void TearDown() override
    {
        // The game window is destroyed before the base TearDown clears the window system it was
        // created on.
        owner.reset();
        OnlineTest::TearDown();
    }

    // Acts on the dialog once it shows, while its modal loop runs; a dialog
    // that the action leaves open is closed after a while so a fault cannot
    // hang the test.
    static void whenShown(std::function<void(QDialog&)> act)
    {
        // The timer lives on the heap and frees itself with deleteLater. The call that shows the
        // dialog blocks in its modal loop, so only a 5 ms poll running inside that loop can reach
        // the dialog.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            // Takes the first visible QDialog among the top-level widgets and skips hidden ones.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // The poll stops before act runs, so act runs only once.
                poll->stop();
                poll->deleteLater();
                // The dialog is the context object, so this fallback is dropped if the dialog goes
                // away first; otherwise done(-1) ends the modal loop after 3 s.
                QTimer::singleShot(3000, dialog, [dialog] { dialog->done(-1); });
                act(*dialog);
                return;
            }
        });
        poll->start(5);
    }
    // Turns Qt's UTF-8 text into cp1252 bytes so it can be compared with the localizer's texts.
    static std::string shown(const QString& text) { return platform::cp1252FromUtf8(text.toStdString()); }
    // Looks the key up in the loaded language and drops the carriage return of each CRLF, so
    // "a\r\nb" becomes "a\nb" and matches the text read back from a widget.
    std::string swedish(const char* key)
    {
        std::string text = text::localizer().lookup(key);
        // Each search starts again from the beginning; erasing one character at the match removes
        // the '\r' and keeps the '\n'.
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        return text;
    }

    std::unique_ptr<gfx::MainWindow> owner;
    // Output of offerSponsorClick, which decides whether the game start is approved.
    bool startApproved = false;
};

// The later button closes the dialog, approves the start and stores 0 under "sponsor".
TEST_F(QtDialogTest, SponsorDialogShowsItsTextsAndLaterApprovesTheStart)
{
    std::string caption, body, later, now;
    QRect laterGeometry;
    QSize dialogSize;
    int laterTextWidth = 0;
    whenShown([&](QDialog& dialog) {
        caption = shown(dialog.windowTitle());
        // Controls are found by their ids written as strings: "1013" holds the body, "1" and "2"
        // are the two buttons.
        body = shown(dialog.findChild<QPlainTextEdit*>("1013")->toPlainText());
        now = shown(dialog.findChild<QPushButton*>("1")->text());
        QPushButton* laterButton = dialog.findChild<QPushButton*>("2");
        later = shown(laterButton->text());
        laterGeometry = laterButton->geometry();
        dialogSize = dialog.size();
        // The caption is measured in the button's own font before the click closes the dialog.
        laterTextWidth = laterButton->fontMetrics().horizontalAdvance(laterButton->text());
        laterButton->click();
    });
    // Blocks in the dialog's modal loop while the whenShown timer acts, and returns once the
    // button has closed the dialog.
    online::offerSponsorClick(*owner, startApproved);

    EXPECT_EQ(caption, swedish("[sponsor_head]"));
    EXPECT_EQ(body, swedish("[sponsor_body]"));
    EXPECT_EQ(now, "Sponsra Nu");
    EXPECT_EQ(later, "Sponsra Senare");
    // 144,93 78x14 of a 229 x 114 dialog, in units of the dialog's font; the
    // caption fits its button.
    EXPECT_NEAR(laterGeometry.x() * 229.0 / dialogSize.width(), 144, 1.5);
    // Pixels are scaled to dialog units by the ratio 229/width. For example, a 458 px wide dialog
    // with the button at 288 px gives 288*229/458 = 144. The 1.5 tolerance absorbs rounding.
    EXPECT_NEAR(laterGeometry.width() * 229.0 / dialogSize.width(), 78, 1.5);
    EXPECT_NEAR(laterGeometry.y() * 114.0 / dialogSize.height(), 93, 1.5);
    EXPECT_NEAR(laterGeometry.height() * 114.0 / dialogSize.height(), 14, 1.5);
    EXPECT_LT(laterTextWidth, laterGeometry.width());
    EXPECT_TRUE(startApproved);
    EXPECT_EQ(text::settings().getDword("sponsor"), 0u);
}

// Return sent to the dialog takes the default button. That leaves the start unapproved, stores 1
// under "sponsor" and asks the shell to open the sponsor redirect link.
TEST_F(QtDialogTest, EnterPressesTheDefaultButtonDespiteTheGameKeys)
{
    whenShown([](QDialog& dialog) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key synchronously to the dialog itself, not to a focused child.
        QApplication::sendEvent(&dialog, &press);
    });
    online::offerSponsorClick(*owner, startApproved);

    EXPECT_FALSE(startApproved);
    EXPECT_EQ(text::settings().getDword("sponsor"), 1u);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].target, online::redirectLink(online::SponsorButton));
}

// Returns the first visible message box among the top-level widgets, or null if there is none.
QMessageBox* shownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

std::vector<std::string> buttonTexts(QMessageBox& box)
{
    std::vector<std::string> texts;
    for (QAbstractButton* button : box.buttons())
        texts.push_back(platform::cp1252FromUtf8(button->text().remove('&').toStdString()));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A click as the mouse makes it, through the event path (a disabled button
// must not take it).
void mouseClick(QWidget& widget)
{
    // The centre is in widget coordinates and is mapped to global coordinates for each event.
    QPointF centre = QRectF(widget.rect()).center();
    // The press holds the left button and the release holds no buttons. Both go through the
    // widget's event handling, unlike click(), so a disabled button ignores them.
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

// The log-in dialog against a server that never answers: "Sending..." is on
// the disabled button while the exchange runs, the window's timers go on
// firing, clicks and Enter send nothing more, and the cause ends in a box.
TEST_F(QtDialogTest, LogInShowsSendingAndKeepsAnsweringWhileTheExchangeRuns)
{
    // A fake program in a temporary directory, curl as the HTTP loader, and a local server that
    // accepts connections but never answers.
    QTemporaryDir dir;
    platform::HeadlessMachine machine;
    net_test::useFakeProgram(machine, dir);
    platform::CurlHttpLoader curl;
    platform::setHttpLoader(&curl);
    online::forgetHttpLibraryForTesting();
    net_test::HostileServer hostile(net_test::Misbehaviour::NeverAnswers);
    online::useScoreServerForTesting("127.0.0.1", hostile.port);
    // The limits are restored at the end. A 1.5 s total ends the exchange with a timeout long
    // before the 10 s low-speed rule could apply.
    platform::HttpLimits saved = online::exchangeLimits();
    online::exchangeLimits().total = 1500ms;
    online::exchangeLimits().lowSpeedTime = 10s;
    // The record is given a user name and password so the log-in has something to send.
    online::registrationRecord().clear();
    online::registrationRecord().userName = "anna@example.com";
    online::registrationRecord().password = "pw";
    // The best score must still read 1234 after the failed exchange.
    gfx::CheckedCounter bestScore;
    bestScore.set(1234);

    int ticksWhileSending = 0;
    bool sendingEnabled = true;
    std::string sendingText, boxText, afterText;
    std::vector<std::string> boxButtons;
    bool afterEnabled = false;
    // Fires every 20 ms inside the modal loops that logIn runs.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // A message box is handled first: its text and buttons are noted, it is accepted, and the
        // tick returns without touching the dialog.
        if (QMessageBox* box = shownMessageBox()) {
            boxText = shown(box->text());
            boxButtons = buttonTexts(*box);
            box->accept();
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QPushButton* send = dialog->findChild<QPushButton*>("1");
            std::string text = shown(send->text());
            // On every tick while the button shows the sending text, the test clicks it with the
            // mouse and presses Enter on the focus widget or the dialog. The single connection
            // checked later shows that neither started a second request.
            if (text == swedish("[reg_sending_btn]")) {
                ++ticksWhileSending;
                sendingText = text;
                // Stays true only if every tick found the button enabled.
                sendingEnabled = sendingEnabled && send->isEnabled();
                mouseClick(*send);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, &enter);
            } else if (!boxText.empty()) {
                afterText = text;
                afterEnabled = send->isEnabled();
                dialog->reject(); // Cancel: the dialog closes
            }
        }
    });
    watcher.start(20);
    // One click on "1" starts the exchange.
    whenShown([](QDialog& dialog) { dialog.findChild<QPushButton*>("1")->click(); });
    online::logIn(*owner, {bestScore, 1000, 2, 3000, {}});
    watcher.stop();

    EXPECT_EQ(sendingText, "Skickar...");
    EXPECT_FALSE(sendingEnabled);
    // 1.5 s at one tick per 20 ms is about 75 ticks; requiring only 10 leaves room for a slow
    // start.
    EXPECT_GE(ticksWhileSending, 10); // about 75 in 1.5 s
    EXPECT_EQ(hostile.connections, 1);
    EXPECT_EQ(boxText, swedish("[net_err_timeout]"));
    EXPECT_EQ(boxButtons, std::vector<std::string>{"OK"});
    EXPECT_EQ(afterText, swedish("[reg_again_btn]"));
    EXPECT_TRUE(afterEnabled);
    EXPECT_EQ(bestScore.get(), 1234);

    // Global exchange, server and record state is put back so later tests start from the defaults.
    online::exchangeLimits() = saved;
    online::useScoreServerForTesting("", 0);
    online::forgetHttpLibraryForTesting();
    online::registrationRecord().clear();
    platform::setHttpLoader(nullptr);
    platform::setMachine(nullptr);
}

// The send-game dialog in Swedish: Qt's own buttons speak it too.
TEST_F(QtDialogTest, SendGameAsksInTheGamesLanguageAfterTheBrowserOpened)
{
    // The watcher answers the message box that follows the send with No.
    std::string boxText;
    std::vector<std::string> boxButtons;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QMessageBox* box = shownMessageBox()) {
            boxText = shown(box->text());
            boxButtons = buttonTexts(*box);
            box->button(QMessageBox::No)->click();
        }
    });
    watcher.start(20);
    whenShown([](QDialog& dialog) {
        // Fields "1014" and "1017" get the two addresses before "1" sends.
        dialog.findChild<QLineEdit*>("1014")->setText("anna@example.com");
        dialog.findChild<QLineEdit*>("1017")->setText("bo@example.com");
        dialog.findChild<QPushButton*>("1")->click();
    });
    online::sendGame(*owner);
    watcher.stop();

    EXPECT_EQ(boxText, swedish("[sent_body]"));
    // Qt's standard Yes and No buttons appear in Swedish because the game's language is Swedish.
    EXPECT_EQ(boxButtons, (std::vector<std::string>{"Ja", "Nej"}));
    // The single shell request shows that the browser was opened before the question was asked.
    ASSERT_EQ(shell.requests.size(), 1u);
}

// Qt's own texts (here an edit field's menu) follow the game's language.
TEST_F(QtDialogTest, QtsOwnTextsFollowTheGamesLanguage)
{
    // Builds a fresh line edit's standard context menu and returns its first action's text up to
    // the first tab.
    auto undoText = [] {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        return menu->actions().value(0)->text().section(QChar(u'\t'), 0, 0).toStdString();
    };
    text::localizer().loadEnglish();
    EXPECT_EQ(undoText(), "&Undo");
    text::localizer().loadFinnish();
    EXPECT_EQ(undoText(), "&Kumoa");
    text::localizer().loadSwedish();
    // The comparison is in UTF-8 because toStdString is used here without the cp1252 conversion.
    EXPECT_EQ(undoText(), "&\xC3\x85ngra");
}

// With no address handler and both named programs missing, sendGame cannot open a browser. The
// error box must be owned by the game window's frame, and the sent question must never appear.
TEST_F(QtDialogTest, WithoutABrowserTheGameWindowOwnsABoxInTheGamesLanguage)
{
    shell.noAddressHandler = true;
    shell.missingPrograms = {"netscape", "iexplore"};
    std::string boxText, boxCaption;
    QWidget* boxOwner = nullptr;
    bool sentClaimed = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Every box is noted and accepted; if one carried the sent text, sentClaimed records it.
        if (QMessageBox* box = shownMessageBox()) {
            if (shown(box->text()) == swedish("[sent_body]"))
                sentClaimed = true;
            boxText = shown(box->text());
            boxCaption = shown(box->windowTitle());
            boxOwner = box->parentWidget();
            box->accept();
            return;
        }
        // Once a box has been seen, every visible dialog is rejected so that sendGame returns.
        if (!boxText.empty())
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                    dialog->reject();
    });
    watcher.start(20);
    whenShown([](QDialog& dialog) { dialog.findChild<QPushButton*>("1")->click(); });
    online::sendGame(*owner);
    watcher.stop();

    EXPECT_EQ(boxText, swedish("[browser_error_body]"));
    EXPECT_EQ(boxCaption, "Fel");
    // The game window's handle must be a QtWindow, and its frame() is the widget expected as the
    // box's parent.
    auto* gameWindow = dynamic_cast<platform::QtWindow*>(owner->windowHandle());
    ASSERT_NE(gameWindow, nullptr);
    EXPECT_EQ(boxOwner, gameWindow->frame());
    EXPECT_FALSE(sentClaimed);
}

} // namespace
