// The main of every test executable: tests run headless whether CTest or a
// developer starts them (Qt's offscreen platform, SDL's dummy audio driver),
// unless the environment already chose otherwise.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
