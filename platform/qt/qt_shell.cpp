#include "platform/qt/qt_shell.h"

#include "platform/cp1252.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {
namespace {

QString toQt(const std::string& text)
{
    return QString::fromStdString(utf8FromCp1252(text));
}

} // namespace

int QtShell::open(const std::string& address)
{
    QUrl url(toQt(address), QUrl::TolerantMode);
    if (!url.isValid())
        return ShellFileNotFound;
    return QDesktopServices::openUrl(url) ? ShellStarted : ShellNoAssociation;
}

int QtShell::start(const std::string& program, const std::string& parameter)
{
    return QProcess::startDetached(toQt(program), {toQt(parameter)}) ? ShellStarted : ShellFileNotFound;
}

} // namespace platform
