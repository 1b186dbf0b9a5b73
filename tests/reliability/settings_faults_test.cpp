// The settings store when the disk says no: a folder that cannot be made
// and a file system that refuses the write. The game keeps its defaults or
// what it had, says so once on stderr, and loses nothing stored before.
#include "platform/qt/qt_registry.h"
#include "text/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Catches stderr in a pipe, which the file-size limit does not touch.
class StderrPipe {
public:
    StderrPipe()
    {
        std::fflush(stderr);
        if (pipe(ends_) == 0) {
            saved_ = dup(2);
            dup2(ends_[1], 2);
        }
    }
    std::string finish()
    {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        close(ends_[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(ends_[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(ends_[0]);
        return text;
    }

private:
    int ends_[2] = {-1, -1};
    int saved_ = -1;
};

class SettingsFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        platform::setRegistry(&registry);
    }
    void TearDown() override
    {
        text::settings().close();
        platform::setRegistry(nullptr);
    }
    QString folder() const { return home.path() + "/tolvar"; }
    QString file() const { return folder() + "/Puckvale.ini"; }

    QTemporaryDir home;
    platform::QtRegistry registry;
};

TEST_F(SettingsFaults, AFolderThatCannotBeMadeLeavesTheStoreClosed)
{
    // A file where the folder should be: refused even to root.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    text::Settings& settings = text::settings();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.open(text::settingsKeyPath("Puckvale")));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be written"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(settings.getDword("sponsor"), 0u);
    EXPECT_FALSE(settings.setDword("sponsor", 1));
}

TEST_F(SettingsFaults, AFileSystemThatRefusesTheWriteLosesNothingStoredBefore)
{
    QDir().mkpath(folder());
    const QByteArray before = "[General]\nlanguage=dword:00000001\nsponsor=dword:00000001\ntime=dword:000003e8\n"
                              "lastLogin=sz:anna@example.org\n";
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();
    text::Settings& settings = text::settings();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));

    // Any file write past 16 bytes fails, as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    StderrPipe caught;
    const bool first = settings.setDword("time", 123456);
    const bool second = settings.setString("lastLogin", "eino@example.org");
    std::string said = caught.finish();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // The run goes on with what it stored, and writes it when it can.
    EXPECT_EQ(settings.getDword("time"), 123456u);
    EXPECT_STREQ(settings.getString("lastLogin"), "eino@example.org");

    // Room again: the next write keeps it all.
    EXPECT_TRUE(settings.setDword("language", 2));
    settings.close();
    ASSERT_TRUE(settings.open(text::settingsKeyPath("Puckvale")));
    EXPECT_EQ(settings.getDword("time"), 123456u);
    EXPECT_EQ(settings.getDword("language"), 2u);
    EXPECT_EQ(settings.getDword("sponsor"), 1u);
    EXPECT_STREQ(settings.getString("lastLogin"), "eino@example.org");
}

} // namespace
