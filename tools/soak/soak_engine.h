// The soak: the simulator plays random keys over many seeds and every frame
// is checked against the match's bounds. A finding is a frame that breaks one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct Options {
    uint64_t frames = 50000;       // in total, over all seeds
    uint32_t framesPerSeed = 5000; // a new simulation after this many
    uint32_t firstSeed = 1;
    size_t maxFindingsKept = 20;
    // Random play seldom scores: per thousand frames of an attack, how often
    // the puck is put on the goal line or the goalie is made to save, so that
    // goals and lost attacks come at every moment, period ends included.
    uint32_t attackEndsPerThousand = 4;
    // Growth of the heap between the second simulation's start and any later
    // one's that counts as a leak across games.
    int64_t memoryGrowthLimit = 2 * 1024 * 1024;
};

struct Report {
    uint64_t frames = 0;
    uint32_t seeds = 0;
    uint32_t games = 0;    // team choices that led to a match
    uint32_t faceOffs = 0; // checked for their actor count
    uint32_t goals = 0;
    uint32_t attacksLost = 0;
    uint32_t gamesOver = 0;
    int64_t memoryAtSecondSeed = -1; // heap bytes in use, -1 when unknown
    int64_t memoryGrowth = 0;        // the largest growth seen after that
    uint64_t findingCount = 0;
    std::vector<std::string> findings; // the first ones, with seed and frame
};

Report run(const Options& options);

// Heap bytes in use now; -1 where the allocator cannot say.
int64_t heapBytesInUse();

} // namespace soak
