#include "platform/qt/qt_registry.h"
#include "text/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class QtRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
        platform::setRegistry(&registry);
    }
    void TearDown() override
    {
        text::settings().close();
        platform::setRegistry(nullptr);
    }
    QString file() const { return home.path() + "/tolvar/Puckvale.ini"; }

    QTemporaryDir home;
    platform::QtRegistry registry;
};

TEST_F(QtRegistryTest, ValuesRoundTripWithTheirTypes)
{
    text::Settings& settings = text::settings();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("time"), 0u);
    EXPECT_EQ(settings.getString("lastLogin"), nullptr);
    EXPECT_TRUE(settings.setDword("time", 3500));
    EXPECT_TRUE(settings.setString("lastLogin", "p\xE4ivi@example.org"));
    settings.close();

    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("time"), 3500u);
    ASSERT_NE(settings.getString("lastLogin"), nullptr);
    EXPECT_STREQ(settings.getString("lastLogin"), "p\xE4ivi@example.org");
    // A number read as a string gives its raw bytes.
    EXPECT_EQ(std::string(settings.getString("time"), 2), std::string("\xAC\x0D", 2));
    EXPECT_TRUE(QFile::exists(file()));
}

TEST_F(QtRegistryTest, ADamagedFileReadsAsDefaults)
{
    QDir().mkpath(home.path() + "/tolvar");
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General\nlanguage=dword:\xff\xfe\x00garbage\n=\n[[[");
    f.close();
    text::Settings& settings = text::settings();
    settings.open(text::settingsKeyPath("Puckvale"));
    EXPECT_EQ(settings.getDword("language"), 0u);
    EXPECT_EQ(settings.getString("lastLogin"), nullptr);
}

TEST_F(QtRegistryTest, AStoreThatCannotBeWrittenStaysClosed)
{
    QDir().mkpath(home.path() + "/tolvar");
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nlanguage=dword:00000001\n");
    f.close();
    QFile::setPermissions(file(), QFileDevice::ReadOwner);
    QFile::setPermissions(home.path() + "/tolvar", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(file()).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    text::Settings& settings = text::settings();
    EXPECT_FALSE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("language"), 0u);
    EXPECT_FALSE(settings.setDword("language", 2));
    QFile::setPermissions(home.path() + "/tolvar",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
