// The settings file as the player's disk may hold it: whatever it contains,
// the four values read back within their limits, and what the run stores
// afterwards reads back as stored, with its kind.
#include "platform/qt/qt_registry.h"
#include "text/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir* home = [] {
        // In memory where there is a tmpfs: the file is written twice per input.
        auto* dir = QDir("/dev/shm").exists() ? new QTemporaryDir("/dev/shm/puckvale-fuzz-XXXXXX") : new QTemporaryDir;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir->path());
        QDir().mkpath(dir->path() + "/tolvar");
        return dir;
    }();
    static platform::QtRegistry registry;
    platform::setRegistry(&registry);
    const QString path = home->path() + "/tolvar/Puckvale.ini";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    text::Settings& settings = text::settings();
    if (!settings.open(text::settingsKeyPath("Puckvale")))
        std::abort();
    for (const char* name : {"language", "sponsor", "time", "lastLogin"}) {
        settings.getDword(name);
        if (const char* text = settings.getString(name); text && std::strlen(text) >= 1024)
            std::abort();
    }
    if (!settings.setDword("sponsor", 1) || settings.getDword("sponsor") != 1)
        std::abort();
    if (!settings.setString("lastLogin", "dword:1") || std::strcmp(settings.getString("lastLogin"), "dword:1") != 0)
        std::abort();
    if (settings.getDword("sponsor") != 1)
        std::abort();
    settings.close();

    QFile::remove(path);
    QFile::remove(path + ".damaged");
    return 0;
}
