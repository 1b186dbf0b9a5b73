// A short soak: random keys over a few seeds, every frame within the
// match's bounds, and the play got far enough to mean something.
#include "tools/soak/soak_engine.h"

#include <gtest/gtest.h>

namespace {

TEST(Soak, RandomPlayKeepsEveryFrameWithinBounds)
{
    soak::Options options;
    options.frames = 12000;
    options.framesPerSeed = 3000;
    soak::Report report = soak::run(options);
    EXPECT_EQ(report.frames, 12000u);
    EXPECT_EQ(report.seeds, 4u);
    EXPECT_GE(report.games, 4u);
    EXPECT_GE(report.faceOffs, 8u);
    EXPECT_EQ(report.findingCount, 0u);
    for (const std::string& finding : report.findings)
        ADD_FAILURE() << finding;
}

} // namespace
