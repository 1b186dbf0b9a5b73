/*
 * Tests the Qt-backed registry through the text::Settings front end, each test against its own
 * temporary config folder. Before each test, the fixture points XDG_CONFIG_HOME and the QSettings
 * user INI path at a fresh QTemporaryDir and installs a QtRegistry. After each test, it closes the
 * shared settings object and removes the registry, so no test sees another's store. Each test
 * opens the store by key path, reads and writes typed values, and closes and reopens it to see
 * what reached the file. Some tests first write the INI file by hand to feed it damaged,
 * older-layout or odd content.
 */
#include "platform/qt/qt_registry.h"
#include "text/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class QtRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
        // Qt reads the folder once per process; each test has its own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        // The registry is a fixture member, so it is installed here and removed in TearDown before
        // the fixture is destroyed; otherwise the global would point at a dead object.
        platform::setRegistry(&registry);
    }
    void TearDown() override
    {
        // settings() returns one shared object; closing it here means the next test's open starts
        // from its own folder, not from this test's file.
        text::settings().close();
        platform::setRegistry(nullptr);
    }
    // Where the store under settingsKeyPath("Puckvale") lands inside home; tests write or read
    // this file directly to check what the registry stored.
    QString file() const { return home.path() + "/tolvar/Puckvale.ini"; }

    QTemporaryDir home;
    platform::QtRegistry registry;
};

TEST_F(QtRegistryTest, ValuesRoundTripWithTheirTypes)
{
    text::Settings& settings = text::settings();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    // In a fresh folder, a missing number reads as 0 and a missing text as null.
    EXPECT_EQ(settings.getDword("time"), 0u);
    EXPECT_EQ(settings.getString("lastLogin"), nullptr);
    EXPECT_TRUE(settings.setDword("time", 3500));
    // The text holds the byte 0xE4, which is not valid UTF-8 on its own; the check after reopening
    // shows it comes back byte for byte.
    EXPECT_TRUE(settings.setString("lastLogin", "p\xE4ivi@example.org"));
    // Closing and reopening forces the values through the file rather than memory.
    settings.close();

    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("time"), 3500u);
    ASSERT_NE(settings.getString("lastLogin"), nullptr);
    // 3500 is 0x00000DAC, stored low byte first, so reading "time" as a text starts with 0xAC then
    // 0x0D.
    EXPECT_STREQ(settings.getString("lastLogin"), "p\xE4ivi@example.org");
    // A number read as a string gives its raw bytes.
    EXPECT_EQ(std::string(settings.getString("time"), 2), std::string("\xAC\x0D", 2));
    EXPECT_TRUE(QFile::exists(file()));
}

// Takes a string literal with its exact length, N minus the closing null, so embedded zero bytes
// stay in; building from a plain char pointer would stop at the first one.
template <size_t N> QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A fatal assert in this helper returns only from the helper; the caller goes on, and its
    // later checks fail instead.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as empty, so comparisons fail instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(QtRegistryTest, ADamagedFileIsKeptAsACopyAndTheFirstWriteReplacesIt)
{
    // Three kinds of damage: a broken section header with binary bytes, a file cut off inside its
    // first header, and mostly non-text bytes including nulls.
    const QByteArray damaged[] = {
        bytesOf("[General\nlanguage=dword:\xff\xfe\x00garbage\n=\n[[["),
        bytesOf("[Gene"),
        bytesOf("\x00\x01\xff[\x80\n\x7f=\x00"),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // Removed first so the copy checked below is the one this sample made, not one left by the
        // previous pass.
        QFile::remove(file() + ".damaged");
        writeFile(file(), bytes);
        text::Settings& settings = text::settings();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
        std::string said = testing::internal::GetCapturedStderr();
        // Exactly one line on stderr, naming the copy; the copy must then hold the damaged bytes
        // unchanged.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("Puckvale.ini.damaged"), std::string::npos) << said;
        EXPECT_EQ(readFile(file() + ".damaged"), bytes);

        EXPECT_EQ(settings.getDword("sponsor"), 0u);
        // The first write replaces the damaged file; the reads after the second write show the
        // first value is still held.
        EXPECT_TRUE(settings.setDword("sponsor", 1));
        EXPECT_EQ(settings.getDword("sponsor"), 1u);
        EXPECT_TRUE(settings.setString("lastLogin", "anna@example.org"));
        EXPECT_STREQ(settings.getString("lastLogin"), "anna@example.org");
        EXPECT_EQ(settings.getDword("sponsor"), 1u);
        settings.close();

        // The next run finds a clean file with both values.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
        // Nothing on stderr means the reopened file parsed cleanly.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(settings.getDword("sponsor"), 1u);
        EXPECT_STREQ(settings.getString("lastLogin"), "anna@example.org");
        settings.close();
        // Removed so the next sample does not start beside this pass's clean file.
        QFile::remove(file());
    }
}

TEST_F(QtRegistryTest, WhatADamagedFileStillHoldsIsReadAndCarriedOver)
{
    // A valid General section followed by an unclosed header: the two keys before it must still be
    // read. 0x1000 is 4096.
    writeFile(file(), "[General]\ntime=dword:00001000\nlastLogin=sz:eino@example.org\n[Broken\nx=1\n");
    text::Settings& settings = text::settings();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.getDword("time"), 0x1000u);
    EXPECT_STREQ(settings.getString("lastLogin"), "eino@example.org");
    // This write rewrites the file; reopening shows the keys read from the damaged file were
    // carried into it.
    EXPECT_TRUE(settings.setDword("language", 2));
    settings.close();

    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("time"), 0x1000u);
    EXPECT_EQ(settings.getDword("language"), 2u);
    EXPECT_STREQ(settings.getString("lastLogin"), "eino@example.org");
}

TEST_F(QtRegistryTest, TextsThatLookLikeNumbersStayTexts)
{
    text::Settings& settings = text::settings();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    // Each text mimics a typed value or the QSettings byte-array form, plus the empty text and
    // plain digits; every one must read back unchanged after a reopen.
    const char* texts[] = {"dword:1", "dword:0000000c", "sz:abc", "@ByteArray(x)", "", "1234"};
    for (const char* typed : texts) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(settings.setString("lastLogin", typed));
        settings.close();
        ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
        ASSERT_NE(settings.getString("lastLogin"), nullptr);
        EXPECT_STREQ(settings.getString("lastLogin"), typed);
    }
    ASSERT_TRUE(settings.setString("lastLogin", "dword:1"));
    EXPECT_EQ(settings.getDword("lastLogin"), 0u); // eight bytes: too long for a number
    // The file keeps the sz: prefix in front of the text, which is what keeps a text starting with
    // dword: a text.
    EXPECT_TRUE(readFile(file()).contains("lastLogin=sz:dword:1"));
}

TEST_F(QtRegistryTest, FilesWithoutTextPrefixesStillRead)
{
    // An older layout: numbers carry dword:, the text has no prefix. 0x0001e240 is 123456.
    writeFile(file(), "[General]\nlanguage=dword:00000002\ntime=dword:0001e240\nlastLogin=old@example.org\n");
    text::Settings& settings = text::settings();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("language"), 2u);
    EXPECT_EQ(settings.getDword("time"), 123456u);
    EXPECT_STREQ(settings.getString("lastLogin"), "old@example.org");
}

TEST_F(QtRegistryTest, AnEmptyByteArrayReadsAsAnEmptyText)
{
    // Found by fuzzing: the empty value reached memchr as a null pointer.
    writeFile(file(), "[General]\nlastLogin=@ByteArray()\ntime=@ByteArray()\n");
    text::Settings& settings = text::settings();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    ASSERT_NE(settings.getString("lastLogin"), nullptr);
    EXPECT_STREQ(settings.getString("lastLogin"), "");
    // An empty stored value read as a number gives 0.
    EXPECT_EQ(settings.getDword("time"), 0u);
}

TEST_F(QtRegistryTest, AStoreThatCannotBeWrittenStaysClosed)
{
    QDir().mkpath(home.path() + "/tolvar");
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nlanguage=dword:00000001\n");
    f.close();
    // The file becomes read-only and the folder loses write permission, so the file can neither be
    // rewritten nor have new files created beside it.
    QFile::setPermissions(file(), QFileDevice::ReadOwner);
    QFile::setPermissions(home.path() + "/tolvar", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root ignores these bits; the failure cannot be shown then, so the test is skipped.
    if (QFileInfo(file()).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    text::Settings& settings = text::settings();
    // A store that fails to open stays closed: reads give defaults and writes report failure.
    EXPECT_FALSE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("language"), 0u);
    EXPECT_FALSE(settings.setDword("language", 2));
    // Write permission is given back so QTemporaryDir can delete the folder and its file.
    QFile::setPermissions(home.path() + "/tolvar",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
