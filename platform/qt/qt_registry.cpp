#include "platform/qt/qt_registry.h"

#include "platform/cp1252.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace platform {
namespace {

class QtRegistryKey final : public RegistryKey {
public:
    QtRegistryKey(const QString& organisation, const QString& application)
        : settings_(QSettings::IniFormat, QSettings::UserScope, organisation, application)
    {
    }

    bool usable() const { return settings_.isWritable(); }

    bool readValue(const std::string& name, std::vector<uint8_t>& bytes) override
    {
        // A damaged file reads as if it held nothing.
        if (settings_.status() != QSettings::NoError)
            return false;
        QString key = QString::fromStdString(name);
        if (!settings_.contains(key))
            return false;
        QVariant value = settings_.value(key);
        if (value.typeId() == QMetaType::QByteArray) {
            QByteArray raw = value.toByteArray();
            bytes.assign(raw.begin(), raw.end());
            return true;
        }
        bool isNumber = false;
        qulonglong number =
            value.toString().startsWith("dword:") ? value.toString().mid(6).toULongLong(&isNumber, 16) : 0;
        if (isNumber) {
            if (number > 0xFFFFFFFFull)
                return false;
            bytes = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                     static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
            return true;
        }
        std::string text = cp1252FromUtf8(value.toString().toStdString());
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
        return true;
    }

    bool writeValue(const std::string& name, ValueType type, const std::vector<uint8_t>& bytes) override
    {
        QString key = QString::fromStdString(name);
        if (type == ValueType::Dword) {
            uint32_t number = 0;
            for (size_t i = 0; i < bytes.size() && i < 4; ++i)
                number |= static_cast<uint32_t>(bytes[i]) << (8 * i);
            settings_.setValue(key, QString("dword:%1").arg(number, 8, 16, QChar(u'0')));
        } else if (type == ValueType::Binary) {
            // Kept as a byte array, which the INI file holds byte for byte.
            settings_.setValue(key, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        } else {
            std::string text(bytes.begin(), bytes.end());
            text = text.substr(0, text.find('\0'));
            settings_.setValue(key, QString::fromStdString(utf8FromCp1252(text)));
        }
        settings_.sync();
        return settings_.status() == QSettings::NoError;
    }

private:
    QSettings settings_;
};

} // namespace

std::unique_ptr<RegistryKey> QtRegistry::createKey(const std::string& path)
{
    // "SOFTWARE\organisation\application"
    QStringList parts = QString::fromStdString(path).split('\\', Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return nullptr;
    auto key = std::make_unique<QtRegistryKey>(parts[1], parts.mid(2).join('_'));
    if (!key->usable())
        return nullptr;
    return key;
}

} // namespace platform
