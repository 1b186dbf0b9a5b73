/*
 * Builds and runs modal dialogs and message boxes with Qt Widgets from dialog templates. Template
 * units become pixels through DialogUnits, which is measured from the dialog's font. makeControl
 * turns each control template into a widget, and QtDialog keeps these widgets in a map by id.
 * Button clicks, Escape and the close box reach the DialogProcedure through command(). run() calls
 * the procedure's init before exec, so init can end the dialog before it is shown. runInBackground
 * keeps the window's thread answering events while work runs on another thread, and only Cancel
 * gets through during that time. Message box button captions come from a shared store that
 * useLanguage fills.
 */
#include "platform/qt/qt_dialog.h"

#include "platform/cp1252.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>
#include <map>
#include <memory>
#include <thread>

namespace platform {

// Dialog units follow the dialog's font, as on the original's platform: a
// horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the character height. Templates then fit their texts
// whatever font the desktop substitutes.
struct DialogUnits {
    explicit DialogUnits(const QFont& font)
    {
        QFontMetrics metrics(font);
        // The text holds 52 letters, so dividing by 26 and then halving with +1 rounds to the
        // average letter width. For example, 312 px gives (12 + 1) / 2 = 6.
        int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX = (letters / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Integer division truncates. With baseX 6, 100 units are 150 px; with baseY 13, 14 units are
    // 182 / 8 = 22 px.
    int x(int units) const { return units * baseX / 4; }
    int y(int units) const { return units * baseY / 8; }
    int baseX = 6;
    int baseY = 13;
};

namespace {

// The program's texts break lines with CR LF; Qt's widgets with LF.
QString toQtLines(const std::string& text)
{
    return QString::fromStdString(utf8FromCp1252(text)).replace("\r\n", "\n");
}

// Reverses toQtLines: LF becomes CR LF again, and the UTF-8 text becomes CP-1252.
std::string fromQtLines(QString text)
{
    return cp1252FromUtf8(text.replace("\n", "\r\n").toStdString());
}

// A function-local static shared by useLanguage, which writes it, and showMessageBox, which reads
// it. An empty label keeps Qt's own caption for that button.
MessageBoxTexts& buttonTexts()
{
    static MessageBoxTexts texts;
    return texts;
}

MessageBoxAnswer showMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons)
{
    // Any value other than OkCancel or YesNo shows a lone OK.
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (buttons == MessageBoxButtons::OkCancel)
        shown = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == MessageBoxButtons::YesNo)
        shown = QMessageBox::Yes | QMessageBox::No;
    QMessageBox box(QMessageBox::NoIcon, toQtLines(caption), toQtLines(text), shown, owner);
    const MessageBoxTexts& texts = buttonTexts();
    for (auto [button, label] : {std::pair{QMessageBox::Ok, &texts.ok}, std::pair{QMessageBox::Cancel, &texts.cancel},
                                 std::pair{QMessageBox::Yes, &texts.yes}, std::pair{QMessageBox::No, &texts.no}}) {
        // Only buttons that this box actually shows are relabelled.
        if (QAbstractButton* shownButton = box.button(button); shownButton && !label->empty())
            shownButton->setText(toQtLines(*label));
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MessageBoxAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageBoxAnswer::Yes;
    case QMessageBox::No:
        return MessageBoxAnswer::No;
    default:
        // Escape on an OK-only box answers OK, as Windows does.
        return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
    }
}

// The widget is a child of the dialog, so the dialog owns and deletes it. Geometry is converted
// from template units.
QWidget* makeControl(const ControlTemplate& control, QDialog& dialog, const DialogUnits& units)
{
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(&dialog);
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        widget = button;
        break;
    }
    case ControlKind::ReadOnlyText: {
        auto* edit = new QPlainTextEdit(&dialog);
        edit->setReadOnly(true);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The horizontal bar is always off, so lines are never scrolled sideways. The vertical bar
        // is always shown or always hidden, as the template says.
        edit->setVerticalScrollBarPolicy(control.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Text, Qt::black);
        // Without a border the text lies on the dialog itself.
        colours.setColor(QPalette::Base, control.border ? QColor(Qt::white) : dialog.palette().color(QPalette::Window));
        edit->setPalette(colours);
        if (!control.border)
            edit->setFrameShape(QFrame::NoFrame);
        widget = edit;
        break;
    }
    case ControlKind::StaticText: {
        auto* label = new QLabel(&dialog);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(&dialog);
        break;
    case ControlKind::Edit:
    case ControlKind::PasswordEdit: {
        auto* edit = new QLineEdit(&dialog);
        if (control.kind == ControlKind::PasswordEdit)
            edit->setEchoMode(QLineEdit::Password);
        widget = edit;
        break;
    }
    }
    // The id in decimal, for example "1001", lets a widget be found by its object name.
    widget->setObjectName(QString::number(control.id));
    // With baseX 6 and baseY 13, a control at (10, 20) sized 50 by 14 becomes 15, 32, 75, 22 px.
    widget->setGeometry(units.x(control.x), units.y(control.y), units.x(control.width), units.y(control.height));
    return widget;
}

class QtDialog final : public QDialog, public Dialog {
public:
    QtDialog(const DialogTemplate& dialog, QWidget* owner, DialogProcedure& procedure)
        : QDialog(owner), procedure_(procedure)
    {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (dialog.systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        setWindowFlags(flags);
        // The original's small dialog font.
        QFont small = font();
        small.setPointSize(8);
        setFont(small);
        DialogUnits units(small);
        // The dialog's size is fixed; it never resizes to fit its controls.
        setFixedSize(units.x(dialog.width), units.y(dialog.height));
        for (const ControlTemplate& control : dialog.controls) {
            QWidget* widget = makeControl(control, *this, units);
            // A repeated id replaces the earlier map entry. The earlier widget stays on the
            // dialog, but no id lookup can reach it.
            controls_[control.id] = widget;
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                int id = control.id;
                // The id is captured by value, so each button reports its own id.
                connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
            }
        }
    }

    void setCaption(const std::string& text) override { setWindowTitle(toQtLines(text)); }

    void setText(int id, const std::string& text) override
    {
        QWidget* widget = control(id);
        QString qtText = toQtLines(text);
        // An unknown id yields a null widget, every cast fails, and nothing changes.
        if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setText(qtText);
        else if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
            box->setPlainText(qtText);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(qtText);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(qtText);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(qtText);
    }

    std::string text(int id) const override
    {
        QWidget* widget = control(id);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            return fromQtLines(button->text());
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
            return fromQtLines(box->toPlainText());
        if (auto* label = qobject_cast<QLabel*>(widget))
            return fromQtLines(label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            return fromQtLines(group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return fromQtLines(edit->text());
        // This is also the result for an unknown id.
        return {};
    }

    void focus(int id) override
    {
        // A widget of a dialog not yet shown cannot take the focus; showEvent
        // hands it over.
        focusWanted_ = control(id);
        if (focusWanted_ && isVisible())
            focusWanted_->setFocus();
    }

    void end(int result) override
    {
        // Lets run() see that init already ended the dialog, so it must not call exec.
        ended_ = true;
        done(result);
    }

    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons) override
    {
        return showMessageBox(this, text, caption, buttons);
    }

    bool runInBackground(const BackgroundWork& work) override
    {
        // Lives on this stack frame; busyAbort_ points at it only while the work runs.
        std::atomic<bool> abort{false};
        // Enter must not reach Cancel through the focus and the default role
        // it would get when the send button is disabled: only Escape and a
        // click cancel. So no button takes the default role meanwhile.
        std::vector<QPushButton*> autoDefault;
        QPushButton* defaultButton = nullptr;
        for (auto& [id, widget] : controls_) {
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                if (button->isDefault())
                    defaultButton = button;
                if (button->autoDefault()) {
                    button->setAutoDefault(false);
                    autoDefault.push_back(button);
                }
            }
        }
        if (defaultButton)
            defaultButton->setDefault(false);
        QWidget* focused = focusWidget();
        // Moves focus to the dialog itself before its controls are disabled, so no disabled widget
        // keeps the focus.
        setFocus();
        std::vector<QWidget*> disabled;
        for (auto& [id, widget] : controls_) {
            // Only controls that were enabled are disabled and listed, so the restore step later
            // does not enable controls the procedure had turned off.
            if (id != IdCancel && widget->isEnabled()) {
                widget->setEnabled(false);
                disabled.push_back(widget);
            }
        }
        busyAbort_ = &abort;
        // What the procedure set is painted now, not after the work.
        repaint();
        QEventLoop loop;
        std::thread worker([&] {
            work(abort);
            // A queued call makes quit run in the loop's own thread, after the work has returned.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // The window's thread goes on answering: paints, timers, Cancel.
        loop.exec(QEventLoop::AllEvents);
        // The loop ends only after the worker posts quit, so this join waits at most for the
        // thread to finish. This keeps loop and abort alive while the lambda uses them.
        worker.join();
        busyAbort_ = nullptr;
        // Restores the state in the reverse order of the set-up: enabled state, auto-default, the
        // default button, then focus.
        for (QWidget* widget : disabled)
            widget->setEnabled(true);
        for (QPushButton* button : autoDefault)
            button->setAutoDefault(true);
        if (defaultButton)
            defaultButton->setDefault(true);
        if (focused)
            focused->setFocus();
        // Returns false once Cancel was pressed, even when the work had already finished.
        return !abort;
    }

    // Escape and the close box become the Cancel command; the procedure
    // decides whether the dialog closes.
    void reject() override { command(IdCancel); }

    bool ended() const { return ended_; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (focusWanted_)
            focusWanted_->setFocus();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QDialog::moveEvent(event);
        // The procedure hears every move of the dialog.
        procedure_.moved(*this);
    }

private:
    // While a work runs, the procedure hears nothing: Cancel aborts the work.
    void command(int id)
    {
        if (!busyAbort_)
            procedure_.command(*this, id);
        else if (id == IdCancel)
            *busyAbort_ = true;
    }

    QWidget* control(int id) const
    {
        auto found = controls_.find(id);
        // Null for an id the template did not have.
        return found == controls_.end() ? nullptr : found->second;
    }

    // A reference, so the procedure must outlive the dialog.
    DialogProcedure& procedure_;
    std::map<int, QWidget*> controls_;
    QWidget* focusWanted_ = nullptr;
    bool ended_ = false;
    // Non-null only inside runInBackground; command() uses it to tell whether work is running.
    std::atomic<bool>* busyAbort_ = nullptr;
};

QWidget* ownerFrame(Window* owner)
{
    auto* window = dynamic_cast<QtWindow*>(owner);
    // Null, or a window that is not a QtWindow, gives no Qt parent, so the box or dialog has no
    // owner.
    return window ? window->frame() : nullptr;
}

} // namespace

int QtDialogSystem::run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure)
{
    QtDialog running(dialog, ownerFrame(owner), procedure);
    // init may call end(); if it does, result() holds the value given to done() and the dialog is
    // never shown.
    procedure.init(running);
    if (running.ended())
        return running.result();
    // exec returns the value that end() passed to done().
    return running.exec();
}

} // namespace platform

namespace platform {

MessageBoxAnswer QtDialogSystem::messageBox(Window* owner, const std::string& text, const std::string& caption,
                                            MessageBoxButtons buttons)
{
    return showMessageBox(ownerFrame(owner), text, caption, buttons);
}

void QtDialogSystem::useLanguage(const std::string& code, const MessageBoxTexts& buttons)
{
    // The captions are stored even when no application exists or no translation loads.
    buttonTexts() = buttons;
    // Lives across calls, so each call first removes the translator that the previous call
    // installed.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // English, or no application, leaves no Qt translator installed.
    if (code == "en" || !QCoreApplication::instance())
        return;
    // Debian ships Qt's own texts as qt_<language>.qm (for Finnish a catalogue
    // that names qtbase_fi.qm).
    auto translator = std::make_unique<QTranslator>();
    // If loading or installing fails, the translator is destroyed and none remains installed.
    if (translator->load(QString::fromStdString("qt_" + code), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}

} // namespace platform
