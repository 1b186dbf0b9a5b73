#include "platform/qt/qt_dialog.h"

#include "platform/cp1252.h"
#include "platform/qt/qt_window.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>

namespace platform {

// Dialog units follow the dialog's font, as on the original's platform: a
// horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the character height. Templates then fit their texts
// whatever font the desktop substitutes.
struct DialogUnits {
    explicit DialogUnits(const QFont& font)
    {
        QFontMetrics metrics(font);
        int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX = (letters / 26 + 1) / 2;
        baseY = metrics.height();
    }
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

std::string fromQtLines(QString text)
{
    return cp1252FromUtf8(text.replace("\n", "\r\n").toStdString());
}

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
    widget->setObjectName(QString::number(control.id));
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
        setFixedSize(units.x(dialog.width), units.y(dialog.height));
        for (const ControlTemplate& control : dialog.controls) {
            QWidget* widget = makeControl(control, *this, units);
            controls_[control.id] = widget;
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                int id = control.id;
                connect(button, &QPushButton::clicked, this, [this, id] { procedure_.command(*this, id); });
            }
        }
    }

    void setCaption(const std::string& text) override { setWindowTitle(toQtLines(text)); }

    void setText(int id, const std::string& text) override
    {
        QWidget* widget = control(id);
        QString qtText = toQtLines(text);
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
        ended_ = true;
        done(result);
    }

    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons) override
    {
        QMessageBox::StandardButtons shown = QMessageBox::Ok;
        if (buttons == MessageBoxButtons::OkCancel)
            shown = QMessageBox::Ok | QMessageBox::Cancel;
        else if (buttons == MessageBoxButtons::YesNo)
            shown = QMessageBox::Yes | QMessageBox::No;
        QMessageBox box(QMessageBox::NoIcon, toQtLines(caption), toQtLines(text), shown, this);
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

    // Escape and the close box become the Cancel command; the procedure
    // decides whether the dialog closes.
    void reject() override { procedure_.command(*this, IdCancel); }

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
        procedure_.moved(*this);
    }

private:
    QWidget* control(int id) const
    {
        auto found = controls_.find(id);
        return found == controls_.end() ? nullptr : found->second;
    }

    DialogProcedure& procedure_;
    std::map<int, QWidget*> controls_;
    QWidget* focusWanted_ = nullptr;
    bool ended_ = false;
};

} // namespace

int QtDialogSystem::run(const DialogTemplate& dialog, Window* owner, DialogProcedure& procedure)
{
    auto* ownerWindow = dynamic_cast<QtWindow*>(owner);
    QtDialog running(dialog, ownerWindow ? ownerWindow->frame() : nullptr, procedure);
    procedure.init(running);
    if (running.ended())
        return running.result();
    return running.exec();
}

} // namespace platform
