// The simulator's own parts: its key script, its trace, and that a seed and a
// script always play the same game.
#include "tools/sim/sim_engine.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(SimScript, LinesOfFramesAndKeyLetters)
{
    // Comment and blank lines are skipped, so four lines remain. '-' means no keys, and two lines
    // may share frame 25.
    std::istringstream in("# warm-up\n0 -\n\n10 LU\n25 SERD\n25 -\n");
    std::vector<sim::ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(sim::parseScript(in, lines, error)) << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].frame, 10u);
    EXPECT_EQ(lines[1].keys, sim::KeyL | sim::KeyU);
    EXPECT_EQ(lines[2].keys, sim::KeyS | sim::KeyE | sim::KeyR | sim::KeyD);
    // keysText writes the letters in its own fixed order, not the order given, and writes '-' for
    // no keys.
    EXPECT_EQ(sim::keysText(lines[2].keys), "RDSE");
    EXPECT_EQ(sim::keysText(0), "-");
}

TEST(SimScript, BadLinesAreRefusedWithTheirNumber)
{
    // Each text breaks one rule: an unknown letter, a non-numeric frame, a missing key field, an
    // extra field, a frame lower than the one before, and a negative frame.
    for (const char* text : {"0 X\n", "abc L\n", "5\n", "5 L R\n", "10 L\n5 R\n", "-3 L\n"}) {
        std::istringstream in(text);
        std::vector<sim::ScriptLine> lines;
        std::string error;
        EXPECT_FALSE(sim::parseScript(in, lines, error)) << text;
        EXPECT_NE(error.find("line"), std::string::npos) << text;
    }
}

TEST(SimTrace, OneJsonObjectPerFrameWithTheGameState)
{
    game::GameSnapshot s;
    s.screen = 2;
    s.clockMinutes = 7;
    s.clockSeconds = 5;
    s.player = {215.5f, 660.0f, 270, 1.5f};
    s.puckCarried = true;
    s.effects = {363, 370};
    // Fields left unset show GameSnapshot's defaults. The clock is zero-padded to mm:ss, and 660.0
    // prints as 660 while 215.5 keeps its fraction.
    const std::string line = sim::frameJson(12, s, sim::KeyU);
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    EXPECT_EQ(line.find('\n'), std::string::npos);
    for (const char* part :
         {"\"frame\":12", "\"keys\":\"U\"", "\"screen\":2", "\"holding\":false", "\"team\":12", "\"score\":0",
          "\"goals\":0", "\"period\":0", "\"match\":0", "\"energy\":0", "\"bonus\":0", "\"clock\":\"07:05\"",
          "\"monsters\":0", "\"player\":{\"x\":215.5,\"y\":660,\"heading\":270,\"speed\":1.5",
          "\"puck\":{\"x\":0,\"y\":0,\"heading\":0,\"speed\":0,\"carried\":true", "\"goalie\":{\"x\":0}",
          "\"bottle\":{\"visible\":false,\"x\":0,\"y\":0",
          "\"flags\":{\"goal\":false,\"attackOver\":false,\"periodOver\":false,\"matchOver\":false,"
          "\"faceOffPending\":false}",
          "\"effects\":[363,370]"})
        EXPECT_NE(line.find(part), std::string::npos) << part << "\n" << line;
}

// Runs the simulator for the given number of frames with a fixed team and key script, joining one
// JSON line per frame. Each line is written after step, so it shows the state that frame produced
// and the keys it used.
std::string trace(uint32_t seed, uint32_t frames)
{
    sim::Options options;
    options.seed = seed;
    options.team = 4;
    std::istringstream in("0 -\n120 U\n160 UL\n200 UR\n240 URS\n");
    std::string error;
    EXPECT_TRUE(sim::parseScript(in, options.script, error));
    sim::Simulator simulator(options);
    std::string all;
    for (uint32_t f = 0; f < frames; ++f) {
        simulator.step();
        all += sim::frameJson(f, simulator.snapshot(), simulator.keysOfLastFrame()) + "\n";
    }
    return all;
}

TEST(SimTrace, SameSeedAndScriptPlayTheSameGame)
{
    const std::string first = trace(99, 400);
    EXPECT_EQ(trace(99, 400), first);
    // A different seed must change something within the 400 frames, which shows the trace depends
    // on the seed.
    EXPECT_NE(trace(100, 400), first);
}

} // namespace
