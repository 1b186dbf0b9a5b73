/*
 * Checks gfx::FrameChanges, which compares each 8-bit frame and its colour table with those of the
 * previous call. compare returns false when the whole frame must be painted: on the first frame,
 * after a table change, after a size change, or after forget. Otherwise it returns true with the
 * changed areas as bands of rows, each as wide as the changes inside it.
 */
#include "gfx/frame_changes.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using platform::Rect;

constexpr int W = 40, H = 30;

std::vector<platform::Rgb> grey()
{
    // Each index maps to a grey of the same level, so different indices are different colours.
    std::vector<platform::Rgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return colours;
}

TEST(FrameChanges, BandsOfChangedRowsEachAsWideAsItsChanges)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed; // (x, y)
        std::vector<Rect> bands;
    };
    // Rects are {left, top, right, bottom} with right and bottom exclusive, so a pixel at (5, 7)
    // gives {5, 7, 6, 8}. Rows JoinGap apart merge into one band spanning both changes' columns,
    // while rows JoinGap + 1 apart stay separate.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{5, 7}}, {{5, 7, 6, 8}}},
        {"the corners", {{0, 0}, {W - 1, H - 1}}, {{0, 0, 1, 1}, {W - 1, H - 1, W, H}}},
        {"rows a few apart join", {{3, 10}, {20, 10 + gfx::FrameChanges::JoinGap}}, {{3, 10, 21, 19}}},
        {"rows far apart do not",
         {{3, 10}, {20, 11 + gfx::FrameChanges::JoinGap}},
         {{3, 10, 4, 11}, {20, 11 + gfx::FrameChanges::JoinGap, 21, 12 + gfx::FrameChanges::JoinGap}}},
        {"a row's span is its first to its last change", {{2, 4}, {30, 4}}, {{2, 4, 31, 5}}},
    };
    const auto colours = grey();
    for (const Case& c : cases) {
        gfx::FrameChanges changes;
        std::vector<uint8_t> frame(W * H, 1);
        std::vector<Rect> areas;
        ASSERT_FALSE(changes.compare(frame.data(), W, H, colours.data(), areas)) << "the first frame is whole";
        for (auto [x, y] : c.changed)
            frame[y * W + x] = 2;
        ASSERT_TRUE(changes.compare(frame.data(), W, H, colours.data(), areas)) << c.name;
        EXPECT_EQ(areas, c.bands) << c.name;
        // Taken against the frame just given, not the first.
        ASSERT_TRUE(changes.compare(frame.data(), W, H, colours.data(), areas)) << c.name;
        EXPECT_TRUE(areas.empty()) << c.name;
    }
}

TEST(FrameChanges, NewColoursANewSizeOrForgettingPaintTheWholeFrame)
{
    gfx::FrameChanges changes;
    auto colours = grey();
    std::vector<uint8_t> frame(W * H, 1);
    std::vector<Rect> areas;
    changes.compare(frame.data(), W, H, colours.data(), areas);

    // Only the table changed, yet a whole repaint follows. The next call with the same table goes
    // back to comparing.
    colours[200].red = 7; // a colour no pixel uses: the table still differs
    EXPECT_FALSE(changes.compare(frame.data(), W, H, colours.data(), areas));
    EXPECT_TRUE(changes.compare(frame.data(), W, H, colours.data(), areas));
    // Swapping width and height keeps the same buffer size but still counts as a new size.
    EXPECT_FALSE(changes.compare(frame.data(), H, W, colours.data(), areas));
    EXPECT_TRUE(changes.compare(frame.data(), H, W, colours.data(), areas));
    changes.forget();
    EXPECT_FALSE(changes.compare(frame.data(), H, W, colours.data(), areas));
}

} // namespace
