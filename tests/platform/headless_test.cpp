/*
 * Checks the Windows-1252 and UTF-8 conversion in both directions, then the settings store backed
 * by an in-memory registry. The settings checks cover how the key path is named, that the key is
 * created on first open, how odd value sizes read back, and what happens when the key cannot be
 * opened. The fixture installs the headless registry before each test. Afterwards it closes the
 * shared settings object and removes the registry, so no open key carries over between tests.
 */
#include "platform/cp1252.h"
#include "platform/headless/headless_registry.h"
#include "text/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, ConvertsBothWaysIncludingTheNonLatin1Range)
{
    // Each pair must convert both ways, so each row is also a round trip.
    const std::pair<std::string, std::string> cases[] = {
        {"\xE5\xE4\xF6\xC5\xC4\xD6", "åäöÅÄÖ"},
        {"\x96", "–"},
        {"\xA0", "\u00A0"},
        {"\x80\x9F", "€Ÿ"},
        {"plain", "plain"},
    };
    for (const auto& [bytes, utf8] : cases) {
        EXPECT_EQ(platform::utf8FromCp1252(bytes), utf8);
        EXPECT_EQ(platform::cp1252FromUtf8(utf8), bytes);
    }
    // Each character with no Windows-1252 form becomes one '?'. A UTF-8 sequence cut short also
    // becomes '?'.
    EXPECT_EQ(platform::cp1252FromUtf8("日本"), "??");
    EXPECT_EQ(platform::cp1252FromUtf8("\xC3"), "?"); // cut short
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setRegistry(&registry); }
    void TearDown() override
    {
        text::settings().close();
        platform::setRegistry(nullptr);
    }
    // Writes raw bytes as a String-typed value under the game's key, bypassing Settings, so the
    // reads below meet sizes Settings would not write itself.
    void store(const char* name, std::vector<uint8_t> bytes)
    {
        registry.keys["SOFTWARE\\tolvar\\Puckvale"][name] = {platform::ValueType::String, std::move(bytes)};
    }

    platform::HeadlessRegistry registry;
};

TEST_F(SettingsTest, KeyPathHasUnderscoresForBlanks)
{
    EXPECT_EQ(text::settingsKeyPath("Puckvale"), "SOFTWARE\\tolvar\\Puckvale");
    EXPECT_EQ(text::settingsKeyPath("Puck vale 2"), "SOFTWARE\\tolvar\\Puck_vale_2");
}

TEST_F(SettingsTest, FreshMachineCreatesTheKeyAndReadsDefaults)
{
    text::Settings& settings = text::settings();
    EXPECT_TRUE(settings.open("SOFTWARE\\tolvar\\Puckvale"));
    EXPECT_EQ(registry.keys.count("SOFTWARE\\tolvar\\Puckvale"), 1u);
    for (const char* name : {"language", "sponsor", "time"})
        EXPECT_EQ(settings.getDword(name), 0u) << name;
    EXPECT_EQ(settings.getString("lastLogin"), nullptr);
    EXPECT_TRUE(settings.setDword("sponsor", 1));
    EXPECT_EQ(settings.getDword("sponsor"), 1u);
}

TEST_F(SettingsTest, OddlySizedValues)
{
    text::Settings& settings = text::settings();
    settings.open("SOFTWARE\\tolvar\\Puckvale");
    // Two bytes read as a little-endian DWORD, so {0x34, 0x12} gives 0x1234. Five bytes fit no
    // DWORD and read as the default 0.
    store("short", {0x34, 0x12});
    store("long", {1, 2, 3, 4, 5});
    // The three string cases mark the limit. 1024 bytes with no terminator read as null. 1023
    // bytes plus a terminator read back as 1023 characters. 1025 bytes read as null.
    store("exact", std::vector<uint8_t>(1024, 'a'));
    std::vector<uint8_t> fits(1023, 'b');
    fits.push_back(0);
    store("fits", fits);
    store("tooLong", std::vector<uint8_t>(1025, 'c'));
    EXPECT_EQ(settings.getDword("short"), 0x1234u);
    EXPECT_EQ(settings.getDword("long"), 0u);
    EXPECT_EQ(settings.getString("exact"), nullptr) << "no room left for the terminator";
    ASSERT_NE(settings.getString("fits"), nullptr);
    EXPECT_EQ(std::string(settings.getString("fits")).size(), 1023u);
    EXPECT_EQ(settings.getString("tooLong"), nullptr);
}

TEST_F(SettingsTest, ClosedStoreReadsDefaultsAndDropsWrites)
{
    // When the open is refused, every write returns false and every read returns its default. The
    // registry is never touched.
    registry.refuseOpen = true;
    text::Settings& settings = text::settings();
    EXPECT_FALSE(settings.open("SOFTWARE\\tolvar\\Puckvale"));
    EXPECT_FALSE(settings.setDword("language", 2));
    EXPECT_FALSE(settings.setString("lastLogin", "x"));
    EXPECT_EQ(settings.getDword("language"), 0u);
    EXPECT_EQ(settings.getString("lastLogin"), nullptr);
    EXPECT_TRUE(registry.keys.empty());
}

} // namespace
