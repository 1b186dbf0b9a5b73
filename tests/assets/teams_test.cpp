// The league table: the name box texts, the palettes and the jersey colours.
#include "resources/teams.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splitting with getline gives a blank middle line as an empty string, and a final newline adds no
// extra line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line, '\n'))
        lines.push_back(line);
    return lines;
}

// Every text must be three lines: a name ending in a comma, an empty line, then a non-empty city.
// Each line is at most 25 characters, and the name must start with the city.
TEST(Teams, EachClubHasANameCommaBlankLineAndCityFittingTheNameBox)
{
    std::set<std::string> names, cities;
    for (int t = 0; t < resources::TeamCount; ++t) {
        ASSERT_NE(resources::teamText(t), nullptr);
        const std::vector<std::string> lines = linesOf(resources::teamText(t));
        ASSERT_EQ(lines.size(), 3u) << t;
        EXPECT_EQ(lines[0].back(), ',') << t;
        EXPECT_TRUE(lines[1].empty()) << t;
        EXPECT_FALSE(lines[2].empty()) << t;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 25u) << t << ": " << line;
        // The club carries its city's name.
        EXPECT_EQ(lines[0].rfind(lines[2], 0), 0u) << t;
        names.insert(lines[0]);
    }
    // Twelve distinct names. Ids 12 and -1 give null, so only 0-11 carry text.
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(resources::teamText(12), nullptr);
    EXPECT_EQ(resources::teamText(-1), nullptr);
}

TEST(Teams, MatchPalettesFollowTheLeagueTable)
{
    // Palette 0 maps to resource 139 and palette n to 141 + n, so resources 140 and 141 are never
    // match palettes. Club 5 has palette 8, giving 149.
    const int expected[12] = {1, 3, 1, 2, 0, 8, 3, 4, 7, 6, 5, 1};
    for (int t = 0; t < 12; ++t) {
        EXPECT_EQ(resources::team(t).matchPalette, expected[t]) << t;
        EXPECT_EQ(resources::matchPaletteResource(t), expected[t] == 0 ? 139 : 141 + expected[t]) << t;
    }
    EXPECT_EQ(resources::matchPaletteResource(5), 149);
    EXPECT_EQ(resources::matchPaletteResource(4), 139);
}

TEST(Teams, ClubsSharingAPaletteShareTheirJersey)
{
    auto same = [](resources::ClubColour a, resources::ClubColour b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            const resources::Team &x = resources::team(a), &y = resources::team(b);
            const bool shared = same(x.jersey, y.jersey) && same(x.trim, y.trim) && same(x.accent, y.accent);
            // The test runs both ways: equal jersey, trim and accent exactly when the palette is
            // shared, so clubs 0, 2 and 11 on palette 1 must match.
            EXPECT_EQ(shared, x.matchPalette == y.matchPalette) << a << " and " << b;
        }
}

} // namespace
