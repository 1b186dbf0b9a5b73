/*
 * Answers machine queries from Qt and the kernel. It builds a new GUID from QUuid, packs the
 * kernel version into a word, maps the CPU architecture to a processor type, and gives the
 * program's own path and the current time in seconds since the epoch.
 */
#include "platform/qt/qt_machine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QUuid>

namespace platform {

GuidBytes QtMachine::createGuid()
{
    QUuid uuid = QUuid::createUuid();
    GuidBytes guid{};
    // The fields are laid out low byte first: data1 0x12345678 gives bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        guid[i] = static_cast<uint8_t>(uuid.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        guid[4 + i] = static_cast<uint8_t>(uuid.data2 >> (8 * i));
        guid[6 + i] = static_cast<uint8_t>(uuid.data3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        guid[8 + i] = uuid.data4[i];
    return guid;
}

uint32_t QtMachine::versionWord()
{
    // "6.1.0-18-amd64": major, minor and the patch level as the build.
    QStringList parts = QSysInfo::kernelVersion().split(QChar(u'.'));
    // Uses the leading digits of part i. A missing part, or one that starts with no digit, gives
    // 0.
    auto number = [&](int i) -> uint32_t {
        if (i >= parts.size())
            return 0;
        QString digits;
        for (QChar c : parts[i]) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        return digits.toUInt();
    };
    // For "6.1.0-18-amd64" the parts are 6, 1 and "0-18-amd64", which reads as 0, so the result is
    // 0x00000106.
    return (number(0) & 0xFF) | (number(1) & 0xFF) << 8 | (number(2) & 0x7FFF) << 16;
}

uint32_t QtMachine::processorType()
{
    // Windows calls every x86 processor since the Pentium a 586.
    QString architecture = QSysInfo::currentCpuArchitecture();
    if (architecture == "x86_64" || architecture == "i386")
        return ProcessorIntelPentium;
    if (architecture.startsWith("mips"))
        return ProcessorMipsR4000;
    // Any other architecture gives 0.
    return 0;
}

std::string QtMachine::moduleFileName()
{
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFile::encodeName(path).toStdString();
}

int64_t QtMachine::calendarSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace platform
