#include "platform/qt/qt_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int signalSockets[2] = {-1, -1};
QSocketNotifier* notifier = nullptr;
QTimer* closing = nullptr;

// Only what is safe in a handler: the number goes to the event loop.
void onSignal(int number)
{
    const char byte = static_cast<char>(number);
    [[maybe_unused]] ssize_t written = ::write(signalSockets[1], &byte, 1);
}

// Dialogs first, so that the loop they hold returns; then the main window,
// whose close the main loop sees on its next pass.
void closeEverything()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    for (QWidget* window : windows) {
        if (!qobject_cast<QDialog*>(window) && window->isVisible())
            window->close();
    }
}

void quitOnSignal(int number)
{
    std::fprintf(stderr, "puckvale: %s received; storing the settings and quitting\n", strsignal(number));
    closeEverything();
    // A dialog opened after these (one that follows another) is ended too.
    closing = new QTimer(QCoreApplication::instance());
    QObject::connect(closing, &QTimer::timeout, closeEverything);
    closing->start(20);
}

} // namespace

void installQtQuitOnSignals()
{
    if (!QCoreApplication::instance())
        return;
    if (!notifier) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
            return;
        ::fcntl(signalSockets[1], F_SETFL, ::fcntl(signalSockets[1], F_GETFL) | O_NONBLOCK);
        notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char byte = 0;
            if (::read(signalSockets[0], &byte, 1) != 1)
                return;
            notifier->setEnabled(false);
            quitOnSignal(byte);
        });
    }
    // Called again (a program that starts over), it arms the handler anew.
    delete closing;
    closing = nullptr;
    notifier->setEnabled(true);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The handler is used once; a second signal has its default effect.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace platform
