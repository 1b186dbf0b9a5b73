// The machine queries over Qt against what the system itself reports.
#include "platform/qt/qt_machine.h"

#include <QUuid>
#include <climits>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

TEST(QtMachine, AnswersWithTheSystemsOwnFacts)
{
    platform::QtMachine machine;

    platform::GuidBytes first = machine.createGuid();
    platform::GuidBytes second = machine.createGuid();
    EXPECT_NE(first, second);
    // A random GUID in the Windows layout: the version nibble is the high
    // one of the little-endian third group, the variant in byte 8.
    EXPECT_EQ(first[7] >> 4, 4);
    EXPECT_EQ(first[8] & 0xC0, 0x80);

    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_GE(std::sscanf(names.release, "%u.%u.%u", &major, &minor, &patch), 2);
    uint32_t version = machine.versionWord();
    EXPECT_EQ(version & 0xFF, major);
    EXPECT_EQ((version >> 8) & 0xFF, minor);
    EXPECT_EQ(version >> 16, patch);
    EXPECT_EQ(version & 0x80000000u, 0u);

    std::string architecture = names.machine;
    if (architecture == "x86_64" || architecture == "i686")
        EXPECT_EQ(machine.processorType(), platform::ProcessorIntelPentium);
    else
        EXPECT_NE(machine.processorType(), platform::ProcessorIntelPentium);

    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(machine.moduleFileName(), self);

    int64_t before = std::time(nullptr);
    int64_t seconds = machine.calendarSeconds();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, std::time(nullptr));
}

} // namespace
