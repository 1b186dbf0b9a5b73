/*
 * Tests text and number output. It covers the character-to-glyph table; the console's grid,
 * wrapping, scrolling and cursor; cutting a font sheet into glyphs and drawing them; and
 * NumberDisplay's alignment, padding and spacing. It also covers CheckedCounter, which can keep
 * its value in two words an owner binds and raises a shared tamper flag when those words change
 * from outside. rowText and drawnDigits read results back from the console grid and the target
 * bitmap.
 */
#include "gfx/checked_counter.h"
#include "gfx/image_set.h"
#include "gfx/number_display.h"
#include "gfx/text_console.h"
#include "tests/gfx/gfx_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace gfx {
namespace {

std::string rowText(const TextConsole& console, int32_t row)
{
    std::string text;
    for (int32_t c = 0; c < console.columns; ++c)
        text += static_cast<char>(console.cell(c, row));
    // Trailing spaces are cut. A row of only spaces gives npos, and npos + 1 wraps to 0, which
    // yields "".
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(GlyphTable, OrderAndUnknownCharacters)
{
    // Each of the 94 characters in glyphOrder maps to its position. Every other byte, including 0,
    // '\n', 0xE9 and 0xFF, maps to 11, the glyph of '#'.
    ASSERT_EQ(std::string(glyphOrder).size(), 94u);
    const uint8_t* table = glyphTable();
    const std::vector<std::pair<unsigned char, int>> cases = {
        {'0', 0},   {'9', 9},   {':', 10}, {'#', 11},  {',', 18}, {' ', 19},  {'a', 20}, {'z', 45}, {0xE5, 46},
        {0xF6, 48}, {'!', 49},  {'"', 51}, {'\'', 52}, {'_', 58}, {'\\', 59}, {']', 64}, {'A', 65}, {'Z', 90},
        {0xC5, 91}, {0xD6, 93}, {'%', 11}, {0xE9, 11}, {0, 11},   {'\n', 11}, {0xFF, 11}};
    for (auto [c, glyph] : cases)
        EXPECT_EQ(table[c], glyph) << int{c};
}

TEST(TextConsole, WritesWrapsAndScrolls)
{
    TextConsole console;
    EXPECT_EQ(console.columns, 80);
    EXPECT_EQ(console.rows, 25);
    // This makes a grid of 25 columns by 3 rows.
    console.setGridSize(25, 3);

    console.write("ab\ncd");
    EXPECT_EQ(rowText(console, 0), "ab");
    EXPECT_EQ(rowText(console, 1), "cd");
    EXPECT_EQ(console.cursorColumn, 2);
    EXPECT_EQ(console.cursorRow, 1);

    console.clear();
    // The 26th character does not fit in row 0 and wraps to the start of row 1.
    console.write("abcdefghijklmnopqrstuvwxyZ");
    EXPECT_EQ(rowText(console, 0), "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(rowText(console, 1), "Z");

    // A line feed right after the last column leaves an empty line.
    console.clear();
    console.write("abcdefghijklmnopqrstuvwxy\nq");
    EXPECT_EQ(rowText(console, 1), "");
    EXPECT_EQ(rowText(console, 2), "q");

    // A line feed on the last row scrolls.
    console.clear();
    console.write("one\ntwo\nthree\n");
    EXPECT_EQ(rowText(console, 0), "two");
    EXPECT_EQ(rowText(console, 1), "three");
    EXPECT_EQ(rowText(console, 2), "");
    EXPECT_EQ(console.cursorColumn, 0);
    EXPECT_EQ(console.cursorRow, 2);

    console.write("");
    EXPECT_EQ(console.cursorRow, 2);

    // setCursor returns 0 when the position is in range and 1 when it is not. Column 25 on a
    // 25-wide grid is out of range and sends the cursor to (0, 0). Row -1 is also out of range.
    EXPECT_EQ(console.setCursor(3, 1), 0);
    EXPECT_EQ(console.cursorColumn, 3);
    EXPECT_EQ(console.setCursor(25, 0), 1);
    EXPECT_EQ(console.cursorColumn, 0);
    EXPECT_EQ(console.cursorRow, 0);
    EXPECT_EQ(console.setCursor(0, -1), 1);

    console.setGridSize(0, 0);
    console.write("x\n"); // nowhere to write: nothing happens
    EXPECT_EQ(console.cursorRow, 0);
}

// A 752 x 14 sheet in which glyph i is filled with colour i + 1 except for a
// transparent left column.
std::unique_ptr<Bitmap> fontSheet()
{
    // Each glyph is 8 columns wide, so 752 / 8 = 94 glyphs. Glyph i has colour i + 1, so glyph 65
    // is filled with 66.
    auto sheet = std::make_unique<Bitmap>(752, 14);
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 752; ++x)
            sheet->setPixel(x, y, x % 8 == 0 ? Transparent : static_cast<uint8_t>(x / 8 + 1));
    sheet->updateTransparency();
    return sheet;
}

TEST(TextConsole, CutsASheetIntoGlyphsAndDrawsThem)
{
    testing::ScopedTarget screen(200, 60, 0);
    ImageSet sheet;
    sheet.append(fontSheet());
    TextConsole console;
    // A sheet made of one image is cut into a new set of 94 glyphs, which the console owns. Its
    // cell size comes from the 8 x 14 glyphs.
    console.setFont(&sheet);
    ASSERT_TRUE(console.ownsFont);
    ASSERT_NE(console.font, &sheet);
    ASSERT_EQ(console.font->count(), 94);
    EXPECT_EQ(console.cellWidth, 8);
    EXPECT_EQ(console.cellHeight, 14);
    const Bitmap& glyph65 = *console.font->image(65);
    EXPECT_EQ(glyph65.pixel(0, 5), Transparent);
    EXPECT_EQ(glyph65.pixel(1, 0), 66);
    EXPECT_EQ(glyph65.pixel(7, 13), 66);
    EXPECT_TRUE(glyph65.hasTransparency);
    // The glyph keeps its transparency flag but has neither masks nor runs.
    EXPECT_FALSE(glyph65.hasMasks());
    EXPECT_FALSE(glyph65.hasRuns());

    console.setPosition(10, 20);
    // The cells are 8 x 14 from x 10 and y 20. 'A' leaves x 10 untouched and paints 66 at x 11.
    // The space cell at x 18 to 25 is not drawn. '%' in the cell from x 26 uses glyph 11, colour
    // 12. 'ä' (0xE4) starts the next row at y 34 with colour 48, which is glyph 47.
    console.write("A %\n\xE4");
    console.draw();
    EXPECT_EQ(screen.bitmap.pixel(10, 20), 0);  // transparent column of the glyph
    EXPECT_EQ(screen.bitmap.pixel(11, 20), 66); // 'A'
    EXPECT_EQ(screen.bitmap.pixel(19, 25), 0);  // the space is not drawn
    EXPECT_EQ(screen.bitmap.pixel(27, 33), 12); // '%' as '#'
    EXPECT_EQ(screen.bitmap.pixel(11, 34), 48); // 'ä' in the second row
}

TEST(TextConsole, UsesASetOfGlyphsAsItIs)
{
    ImageSet glyphs;
    glyphs.appendBlank(6, 9)->fill(1);
    glyphs.appendBlank(6, 9)->fill(2);
    TextConsole console;
    // A set of two same-sized images is used as it is and is not owned by the console. The cell
    // size comes from its 6 x 9 glyphs.
    console.setFont(&glyphs);
    EXPECT_EQ(console.font, &glyphs);
    EXPECT_FALSE(console.ownsFont);
    EXPECT_EQ(console.cellWidth, 6);
    EXPECT_EQ(console.cellHeight, 9);
}

class DigitsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ten 16 x 25 digits, each filled with its value + 1, so the colour at a digit's left
        // column minus 1 gives the digit back.
        for (int d = 0; d < 10; ++d)
            digits.appendBlank(16, 25)->fill(static_cast<uint8_t>(d + 1));
    }
    // The digit drawn at each left edge, read back from the target.
    std::vector<int> drawnDigits(const std::vector<int32_t>& lefts)
    {
        std::vector<int> found;
        for (int32_t x : lefts)
            found.push_back(target.pixel(x, 5) - 1);
        return found;
    }
    ImageSet digits;
    Bitmap target{300, 40};
};

TEST_F(DigitsFixture, NumbersAreAlignedAndPadded)
{
    struct Case {
        int32_t value, alignment, minDigits, spacing;
        std::vector<int32_t> lefts;
        std::vector<int> shown;
    };
    // x is 100 and each digit is 16 wide. Alignment 1, and also 7, starts at 100. Alignment 0
    // centres three digits at 100 - 24 = 76, or one digit at 100 - 8 = 92. Alignment 2
    // right-aligns three digits at 100 - 48 = 52. -5 shows a single 0. minDigits 3 turns 7 into
    // 007. Spacing -2 gives a step of 14 and -10 a step of 6. A minDigits of 12 still yields ten
    // digits, the same count INT32_MAX needs.
    const std::vector<Case> cases = {
        {123, 2, 0, 0, {52, 68, 84}, {1, 2, 3}},
        {123, 0, 0, 0, {76, 92, 108}, {1, 2, 3}},
        {123, 1, 0, 0, {100, 116, 132}, {1, 2, 3}},
        {123, 7, 0, 0, {100, 116, 132}, {1, 2, 3}},
        {-5, 1, 0, 0, {100}, {0}},
        {7, 1, 3, 0, {100, 116, 132}, {0, 0, 7}},
        {40, 1, 0, -2, {100, 114}, {4, 0}},
        {5, 0, 0, 0, {92}, {5}},
        {1, 1, 12, -10, {100, 106, 112, 118, 124, 130, 136, 142, 148, 154}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {2147483647, 1, 0, -10, {100, 106, 112, 118, 124, 130, 136, 142, 148, 154}, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
    };
    for (const auto& c : cases) {
        NumberDisplay display(&digits, &target);
        display.setPosition(100, 5);
        display.set(c.value);
        display.alignment = c.alignment;
        display.minDigits = c.minDigits;
        display.spacing = c.spacing;
        target.fill(0);
        display.draw();
        int32_t lefts[NumberDisplay::MaxDigits], shown[NumberDisplay::MaxDigits];
        const int32_t n = display.digitPositions(lefts, shown);
        EXPECT_EQ(std::vector<int32_t>(lefts, lefts + n), c.lefts) << c.value;
        // Drawn from left to right, so each digit's left column survives.
        EXPECT_EQ(drawnDigits(c.lefts), c.shown) << c.value;
        // The column just left of the first digit stays 0.
        EXPECT_EQ(target.pixel(c.lefts.front() - 1, 5), 0) << c.value;
    }
}

TEST_F(DigitsFixture, NothingIsDrawnWithoutTargetOrDigits)
{
    // Without a target, or with an empty digit set, draw paints nothing.
    NumberDisplay noTarget(&digits, nullptr);
    noTarget.set(5);
    noTarget.draw();
    ImageSet empty;
    NumberDisplay noDigits(&empty, &target);
    target.fill(0);
    noDigits.draw();
    EXPECT_EQ(testing::pixelsOf(target), std::vector<uint8_t>(300 * 40, 0));
    // A default display aligns at its x (alignment 1), does no padding and holds 0.
    NumberDisplay fresh;
    EXPECT_EQ(fresh.alignment, 1);
    EXPECT_EQ(fresh.minDigits, 0);
    EXPECT_EQ(fresh.get(), 0);
}

TEST(CheckedCounter, CountsAndKeepsItsStateInTheOwnersWords)
{
    clearTamperFlag();
    CheckedCounter counter;
    counter.set(250);
    counter.add(-1);
    EXPECT_EQ(counter.get(), 249);
    // Arithmetic wraps around: INT32_MAX + 1 gives INT32_MIN.
    counter.set(INT32_MAX);
    counter.add(1);
    EXPECT_EQ(counter.get(), INT32_MIN);

    uint32_t words[2] = {0, 0};
    counter.set(1000);
    // Binding carries the current value into the owner's words, and add keeps working there.
    // Unbinding with nullptr returns to the counter's own storage and keeps the value 1005.
    counter.bindStorage(words);
    EXPECT_EQ(counter.storage(), words);
    EXPECT_EQ(counter.get(), 1000);
    counter.add(5);
    EXPECT_EQ(counter.get(), 1005);
    // The value is not kept in plain sight.
    EXPECT_FALSE(words[0] == 1005u && words[1] == 1005u);
    EXPECT_FALSE(tamperFlag());

    counter.bindStorage(nullptr);
    EXPECT_NE(counter.storage(), words);
    EXPECT_EQ(counter.get(), 1005);
    EXPECT_FALSE(tamperFlag());
}

TEST(CheckedCounter, ChangesFromOutsideRaiseTheTamperFlag)
{
    struct Change {
        const char* name;
        void (*apply)(uint32_t* words);
    };
    const Change changes[] = {
        {"first word", [](uint32_t* w) { w[0] += 1; }},
        {"second word", [](uint32_t* w) { w[1] ^= 0x100; }},
        {"both words alike", [](uint32_t* w) { w[0] += 1000, w[1] += 1000; }},
        {"plain value written", [](uint32_t* w) { w[0] = w[1] = 99999; }},
    };
    // Each change to the bound words is caught by the next get: either word changed alone, both
    // moved by the same amount, or both overwritten with a plain value. The flag is cleared first
    // and checked as clear after a normal set and get, so only the outside change can have raised
    // it.
    for (const auto& change : changes) {
        clearTamperFlag();
        uint32_t words[2];
        NumberDisplay score;
        score.bindStorage(words);
        score.set(4321);
        score.get();
        ASSERT_FALSE(tamperFlag()) << change.name;
        change.apply(words);
        score.get();
        EXPECT_TRUE(tamperFlag()) << change.name;
    }
    clearTamperFlag();
    // raiseTamperFlag sets the shared flag directly, and clearTamperFlag resets it.
    raiseTamperFlag();
    EXPECT_TRUE(tamperFlag());
    clearTamperFlag();
    EXPECT_FALSE(tamperFlag());
}

} // namespace
} // namespace gfx
