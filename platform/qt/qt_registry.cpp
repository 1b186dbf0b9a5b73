#include "platform/qt/qt_registry.h"

#include "platform/cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariantMap>
#include <cstdio>
#include <memory>

namespace platform {
namespace {

// Kinds are written as prefixes, like a .reg file: "dword:0000000c" for a
// number, "sz:text" for a text. Texts written before the "sz:" prefix carry no
// prefix and still read as texts.
const QString dwordPrefix = QStringLiteral("dword:");
const QString textPrefix = QStringLiteral("sz:");

class QtRegistryKey final : public RegistryKey {
public:
    QtRegistryKey(const QString& organisation, const QString& application)
        : organisation_(organisation), application_(application)
    {
        if (!openSettings())
            salvageDamagedFile();
    }

    bool usable() const { return settings_->isWritable(); }
    QString fileName() const { return settings_->fileName(); }

    bool readValue(const std::string& name, std::vector<uint8_t>& bytes) override
    {
        QString key = QString::fromStdString(name);
        QVariant value;
        if (damaged_) {
            if (!salvaged_.contains(key))
                return false;
            value = salvaged_.value(key);
        } else {
            if (!settings_->contains(key))
                return false;
            value = settings_->value(key);
        }
        if (value.typeId() == QMetaType::QByteArray) {
            QByteArray raw = value.toByteArray();
            bytes.assign(raw.begin(), raw.end());
            return true;
        }
        QString stored = value.toString();
        if (stored.startsWith(dwordPrefix)) {
            bool isNumber = false;
            qulonglong number = stored.mid(dwordPrefix.size()).toULongLong(&isNumber, 16);
            if (isNumber) {
                if (number > 0xFFFFFFFFull)
                    return false;
                bytes = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                         static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
                return true;
            }
        } else if (stored.startsWith(textPrefix)) {
            stored = stored.mid(textPrefix.size());
        }
        std::string text = cp1252FromUtf8(stored.toStdString());
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
        return true;
    }

    bool writeValue(const std::string& name, ValueType type, const std::vector<uint8_t>& bytes) override
    {
        QString key = QString::fromStdString(name);
        QVariant stored;
        if (type == ValueType::Dword) {
            uint32_t number = 0;
            for (size_t i = 0; i < bytes.size() && i < 4; ++i)
                number |= static_cast<uint32_t>(bytes[i]) << (8 * i);
            stored = dwordPrefix + QString("%1").arg(number, 8, 16, QChar(u'0'));
        } else if (type == ValueType::Binary) {
            // Kept as a byte array, which the INI file holds byte for byte.
            stored = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        } else {
            std::string text(bytes.begin(), bytes.end());
            text = text.substr(0, text.find('\0'));
            stored = textPrefix + QString::fromStdString(utf8FromCp1252(text));
        }
        settings_->setValue(key, stored);
        settings_->sync();
        bool written = settings_->status() == QSettings::NoError;
        if (!written || damaged_) {
            // Qt keeps an error for an object's whole life. A fresh object
            // reads the file again (clean once the sync rewrote a damaged
            // one), flushes what is still pending, and reports afresh.
            const bool parsed = openSettings();
            written = parsed && settings_->status() == QSettings::NoError;
            if (parsed) {
                damaged_ = false;
                salvaged_.clear();
            } else {
                salvaged_.insert(key, stored);
            }
        }
        if (!written)
            reportWriteFailure();
        return written;
    }

private:
    void reportWriteFailure()
    {
        if (writeFailureReported_)
            return;
        writeFailureReported_ = true;
        std::fprintf(stderr, "puckvale: the settings file %s could not be written; changes are not kept\n",
                     qPrintable(settings_->fileName()));
    }

    // False when the file cannot be parsed. Qt parses sections lazily and
    // would otherwise report the damage only at some later read or write.
    bool openSettings()
    {
        settings_.reset(); // its last sync happens before the file is read again
        settings_ =
            std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation_, application_);
        settings_->allKeys();
        return settings_->status() != QSettings::FormatError;
    }

    // QSettings keeps a parse error for the object's whole life, failing every
    // later read and write. Keep what could be parsed, and a copy of the file
    // so nothing the player had is lost; the first write starts a clean file.
    void salvageDamagedFile()
    {
        damaged_ = true;
        for (const QString& key : settings_->allKeys()) {
            if (!key.isEmpty())
                salvaged_.insert(key, settings_->value(key));
        }
        QString path = settings_->fileName();
        QString copy = path + ".damaged";
        QFile::remove(copy);
        if (QFile::copy(path, copy))
            std::fprintf(stderr, "puckvale: the settings file %s was damaged; a copy is kept as %s\n", qPrintable(path),
                         qPrintable(copy));
        else
            std::fprintf(stderr, "puckvale: the settings file %s was damaged and could not be copied\n",
                         qPrintable(path));
    }

    QString organisation_;
    QString application_;
    std::unique_ptr<QSettings> settings_;
    bool damaged_ = false;
    bool writeFailureReported_ = false;
    QVariantMap salvaged_;
};

} // namespace

std::unique_ptr<RegistryKey> QtRegistry::createKey(const std::string& path)
{
    // "SOFTWARE\organisation\application"
    QStringList parts = QString::fromStdString(path).split('\\', Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return nullptr;
    auto key = std::make_unique<QtRegistryKey>(parts[1], parts.mid(2).join('_'));
    if (!key->usable()) {
        std::fprintf(stderr, "puckvale: the settings file %s cannot be written; settings are not kept\n",
                     qPrintable(key->fileName()));
        return nullptr;
    }
    return key;
}

} // namespace platform
