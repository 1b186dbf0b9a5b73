// The whole game on SDL's disk driver: what the program would play is written
// to a file, which is then cut at the moments the test changed something.
// Music plays on the choice screen, the crowd during a match, and nothing is
// heard once music and effects are switched off.
#include "app/app_state.h"
#include "app/application.h"
#include "game/hockey_game.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_window.h"
#include "platform/sdl/sdl_audio.h"
#include "resources/embedded.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr size_t BytesPerFrame = 2 * sizeof(float); // stereo float at 44100 Hz

double rms(const std::vector<float>& samples, size_t fromByte, size_t toByte)
{
    size_t from = fromByte / sizeof(float), to = std::min(toByte / sizeof(float), samples.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

TEST(GameAudio, MusicOnTheChoiceScreenCrowdInTheMatchSilenceWhenSwitchedOff)
{
    const auto file = std::filesystem::temp_directory_path() / ("puckvale-game-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(platform::installSdlAudio());
    platform::installFluidSynthMidi();
    const bool music = platform::waitForFluidSynthMidi();
    resources::installEmbedded();

    platform::HeadlessRegistry registry;
    const std::vector<uint8_t> one = {1, 0, 0, 0};
    registry.keys["SOFTWARE\\tolvar\\Puckvale"]["sponsor"] = {platform::ValueType::Dword, one};
    registry.keys["SOFTWARE\\tolvar\\Puckvale"]["language"] = {platform::ValueType::Dword, one};
    platform::setRegistry(&registry);

    app::MessageBoxDialogs dialogs;
    app::Application application(game::makeHockeyGame, dialogs);
    application.startUp();
    auto& window = static_cast<platform::HeadlessWindow&>(*application.window().windowHandle());
    auto written = [&] { return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0; };
    auto run = [&](int passes) {
        for (int i = 0; i < passes; ++i)
            application.pass();
    };

    run(15); // the music starts and settles
    size_t musicFrom = written();
    run(25);
    size_t musicTo = written();
    EXPECT_EQ(application.driver().game().screen(), 0);

    window.chooseMenuItem(app::CmdMusicOff);
    run(40); // long enough for the last notes to fade
    size_t quietFrom = written();
    run(15);
    size_t quietTo = written();

    window.tapKey(platform::KeyRight); // a team
    run(20);                           // the old logo slides out, the new one in
    window.tapKey(platform::KeySpace); // start
    run(5);
    ASSERT_EQ(application.driver().game().screen(), 2);
    run(10);
    size_t crowdFrom = written();
    run(25);
    size_t crowdTo = written();

    window.chooseMenuItem(app::CmdSoundOff);
    run(10);
    size_t offFrom = written();
    run(25);
    size_t offTo = written();

    application.shutDown();
    platform::setRegistry(nullptr);
    platform::closeSdlAudio();

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::readWholeFile(file.string(), bytes));
    std::filesystem::remove(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    ASSERT_GT(offTo - offFrom, BytesPerFrame * 44100 / 2) << "the driver writes in real time";

    std::printf("rms: music %.5f quiet %.5f crowd %.5f off %.5f\n", rms(samples, musicFrom, musicTo),
                rms(samples, quietFrom, quietTo), rms(samples, crowdFrom, crowdTo), rms(samples, offFrom, offTo));
    if (music) {
        EXPECT_GT(rms(samples, musicFrom, musicTo), 0.01) << "music on the choice screen";
    }
    EXPECT_LT(rms(samples, quietFrom, quietTo), 0.001) << "music off, no effects on the choice screen";
    EXPECT_GT(rms(samples, crowdFrom, crowdTo), 0.005) << "the crowd during the match";
    EXPECT_LT(rms(samples, offFrom, offTo), 0.0005) << "effects off: crowd stopped, nothing else";
}

} // namespace
