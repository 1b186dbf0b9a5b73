// One dialog built and driven for real over Qt Widgets.
#include "online/dialogs.h"
#include "online/links.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_install.h"
#include "resources/dialogs.h"
#include "tests/online/online_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

using testing_support::OnlineTest;

class QtDialogTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        platform::installQtWindowSystem(); // the Qt window and its dialogs
        owner = std::make_unique<gfx::MainWindow>("Puckvale");
        owner->setFramebufferSize(440, 330);
        owner->create();
        text::localizer().loadSwedish();
    }
    void TearDown() override
    {
        owner.reset();
        OnlineTest::TearDown();
    }

    // Acts on the dialog once it shows, while its modal loop runs; a dialog
    // that the action leaves open is closed after a while so a fault cannot
    // hang the test.
    static void whenShown(std::function<void(QDialog&)> act)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                poll->stop();
                poll->deleteLater();
                QTimer::singleShot(3000, dialog, [dialog] { dialog->done(-1); });
                act(*dialog);
                return;
            }
        });
        poll->start(5);
    }
    static std::string shown(const QString& text) { return platform::cp1252FromUtf8(text.toStdString()); }
    std::string swedish(const char* key)
    {
        std::string text = text::localizer().lookup(key);
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        return text;
    }

    std::unique_ptr<gfx::MainWindow> owner;
    bool startApproved = false;
};

TEST_F(QtDialogTest, SponsorDialogShowsItsTextsAndLaterApprovesTheStart)
{
    std::string caption, body, later, now;
    QRect laterGeometry;
    QSize dialogSize;
    int laterTextWidth = 0;
    whenShown([&](QDialog& dialog) {
        caption = shown(dialog.windowTitle());
        body = shown(dialog.findChild<QPlainTextEdit*>("1013")->toPlainText());
        now = shown(dialog.findChild<QPushButton*>("1")->text());
        QPushButton* laterButton = dialog.findChild<QPushButton*>("2");
        later = shown(laterButton->text());
        laterGeometry = laterButton->geometry();
        dialogSize = dialog.size();
        laterTextWidth = laterButton->fontMetrics().horizontalAdvance(laterButton->text());
        laterButton->click();
    });
    online::offerSponsorClick(*owner, startApproved);

    EXPECT_EQ(caption, swedish("[sponsor_head]"));
    EXPECT_EQ(body, swedish("[sponsor_body]"));
    EXPECT_EQ(now, "Sponsra Nu");
    EXPECT_EQ(later, "Sponsra Senare");
    // 144,93 78x14 of a 229 x 114 dialog, in units of the dialog's font; the
    // caption fits its button.
    EXPECT_NEAR(laterGeometry.x() * 229.0 / dialogSize.width(), 144, 1.5);
    EXPECT_NEAR(laterGeometry.width() * 229.0 / dialogSize.width(), 78, 1.5);
    EXPECT_NEAR(laterGeometry.y() * 114.0 / dialogSize.height(), 93, 1.5);
    EXPECT_NEAR(laterGeometry.height() * 114.0 / dialogSize.height(), 14, 1.5);
    EXPECT_LT(laterTextWidth, laterGeometry.width());
    EXPECT_TRUE(startApproved);
    EXPECT_EQ(text::settings().getDword("sponsor"), 0u);
}

TEST_F(QtDialogTest, EnterPressesTheDefaultButtonDespiteTheGameKeys)
{
    whenShown([](QDialog& dialog) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
    });
    online::offerSponsorClick(*owner, startApproved);

    EXPECT_FALSE(startApproved);
    EXPECT_EQ(text::settings().getDword("sponsor"), 1u);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].target, online::redirectLink(online::SponsorButton));
}

} // namespace
