#include "online/computer_id.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/headless_registry.h"
#include "platform/qt/qt_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ComputerIdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setRegistry(&registry);
        platform::setMachine(&machine);
        online::computerId() = {};
    }
    void TearDown() override
    {
        platform::setRegistry(nullptr);
        platform::setMachine(nullptr);
        online::computerId() = {};
    }
    std::vector<uint8_t>& storedId() { return registry.keys[online::ComputerIdKey]["ID"].second; }

    platform::HeadlessRegistry registry;
    platform::HeadlessMachine machine;
};

TEST_F(ComputerIdTest, CreatedOnceAndKeptForLaterRuns)
{
    online::ensureComputerId();
    ASSERT_EQ(machine.guidsCreated, 1);
    EXPECT_EQ(registry.keys[online::ComputerIdKey]["ID"].first, platform::ValueType::Binary);
    ASSERT_EQ(storedId().size(), 16u);
    std::string first = online::formatComputerId();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_NE(first, "00000000-0000-0000-0000-000000000000");

    // A later run starts with zeros in memory and reads the same id back.
    online::computerId() = {};
    online::ensureComputerId();
    EXPECT_EQ(machine.guidsCreated, 1);
    EXPECT_EQ(online::formatComputerId(), first);
}

TEST_F(ComputerIdTest, TooLongValueIsReplacedShortOneFillsLeadingBytes)
{
    storedId().assign(17, 0xAB);
    online::ensureComputerId();
    EXPECT_EQ(machine.guidsCreated, 1);
    EXPECT_EQ(storedId().size(), 16u);

    online::computerId().fill(0x11);
    storedId() = {0x01, 0x02};
    online::ensureComputerId();
    EXPECT_EQ(machine.guidsCreated, 1);
    EXPECT_EQ(online::formatComputerId(), "11110201-1111-1111-1111-111111111111");
}

TEST_F(ComputerIdTest, UnopenableKeyLeavesTheIdInMemory)
{
    registry.refuseOpen = true;
    online::ensureComputerId();
    EXPECT_EQ(machine.guidsCreated, 0);
    EXPECT_EQ(online::formatComputerId(), "00000000-0000-0000-0000-000000000000");
}

TEST_F(ComputerIdTest, TextShowsTheNumbersMostSignificantFirstAndBytesInOrder)
{
    // u32 1, u16 2 and 3 as they lie in memory (little-endian), last byte 4.
    online::computerId() = {1, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    EXPECT_EQ(online::formatComputerId(), "00000001-0002-0003-0000-000000000004");
    online::computerId() = {0xEF, 0xBE, 0xAD, 0xDE, 0x34, 0x12, 0xCD, 0xAB,
                            0xA0, 0xA1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xF7};
    EXPECT_EQ(online::formatComputerId(), "DEADBEEF-1234-ABCD-A0A1-B2B3B4B5B6F7");
}

TEST(QtRegistryBinary, SixteenRawBytesSurviveTheIniFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
    // Zero, line feed, '@', backslash, quote, '=', high bytes: what a GUID may hold.
    std::vector<uint8_t> id = {0x00, 0x0A, '@',  '\\', '"',  '=',  0xFF, 0x80,
                               0x0D, ';',  0x20, 0x7F, 0x01, 0x9F, 0xE4, 0x00};
    {
        platform::QtRegistry registry;
        auto key = registry.createKey(online::ComputerIdKey);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->writeValue("ID", platform::ValueType::Binary, id));
    }
    platform::QtRegistry registry; // a later run
    auto key = registry.createKey(online::ComputerIdKey);
    ASSERT_NE(key, nullptr);
    std::vector<uint8_t> read;
    ASSERT_TRUE(key->readValue("ID", read));
    EXPECT_EQ(read, id);
    EXPECT_TRUE(QFile::exists(home.path() + "/tol-var/ComputerID.ini"));
}

class MachineFactsTest : public ComputerIdTest {};

TEST_F(MachineFactsTest, ChecksumOfTheProgramFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const std::string& bytes) {
        std::string path = (dir.path() + "/" + name).toStdString();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    machine.moduleFile = write("abc", "abc");
    EXPECT_EQ(online::checksumExecutable(), 3395655888u);
    EXPECT_EQ(online::executableFileLength(), 3u);

    machine.moduleFile = write("empty", "");
    EXPECT_EQ(online::checksumExecutable(), 0u);
    EXPECT_EQ(online::executableFileLength(), 0u);

    // Longer than one read block, so the count carries across blocks.
    machine.moduleFile = write("big", std::string(200000, 'x'));
    online::checksumExecutable();
    EXPECT_EQ(online::executableFileLength(), 200000u);

    machine.moduleFile = (dir.path() + "/missing").toStdString();
    EXPECT_EQ(online::checksumExecutable(), 0u);
    EXPECT_EQ(online::executableFileLength(), 0u);
}

TEST_F(MachineFactsTest, SystemDescription)
{
    struct Case {
        uint32_t processor;
        uint32_t version;
        const char* text;
    };
    const Case cases[] = {
        {586, 0x80000A04, "CPU INTEL PENTIUM Ver 4.10 Build 0"}, // bit 31, major 4: no build
        {386, 0x80050A03, "CPU INTEL 386 Ver 3.10 Build 5"},     // bit 31, major 3: bits 16-30
        {486, 0x05280005, "CPU INTEL 486 Ver 5.0 Build 1320"},   // bit 31 clear: bits 16-31
        {4000, 0x00000104, "CPU MIPS R4000 Ver 4.1 Build 0"},    //
        {21064, 0x00010004, "CPU ALPHA 21064 Ver 4.0 Build 1"},  //
        {9999, 0x00020006, "CPU UNKNOWN Ver 6.0 Build 2"},       //
    };
    for (const Case& c : cases) {
        machine.processor = c.processor;
        machine.version = c.version;
        EXPECT_EQ(online::describeSystem(), c.text);
    }
}

TEST_F(MachineFactsTest, SpeedCountsClockReadingsInTwoSecondsAfterATick)
{
    // Seconds = 1000 + readings / 50: the wait ends at reading 100 (1002), t2 is
    // reading 101 and reading 102 checks for a jump; the count runs from reading
    // 103 to reading 200, the first to show 1004.
    machine.readingsPerSecond = 50;
    EXPECT_EQ(online::measureCpuSpeed(), 98);

    machine.clockReadings = 0;
    machine.jumpAfterReading = 101; // the reading right after the start of the count
    machine.jumpSeconds = 5;
    EXPECT_EQ(online::measureCpuSpeed(), 0);
}

TEST(EncodeField, XorsWithTheEightByteKeyIntoHexDigits)
{
    EXPECT_EQ(online::encodeField(""), "");
    std::string nine = online::encodeField("AAAAAAAAA");
    ASSERT_EQ(nine.size(), 18u);
    // 'A' (0x41) with key bytes 3C A5 0E 71 D2 4B 98 16, then key byte 0 again.
    EXPECT_EQ(nine, "7DE44F30930AD9577D");
    // Bytes above 0x7F still give two digits each.
    EXPECT_EQ(online::encodeField("\xFF\x80"), "C325");
}

} // namespace
