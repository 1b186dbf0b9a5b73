/*
 * Checks that the embedded resources hold byte for byte what the audio generator produces, then
 * loads them through the game's effect and music classes on headless sound and MIDI systems. Each
 * system is set before the objects that use it are made, and teardown runs in the reverse order.
 */
#include "audio/music_player.h"
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "platform/headless/headless_midi.h"
#include "platform/headless/headless_sound.h"
#include "resources/embedded.h"
#include "tools/audiogen/effects.h"
#include "tools/audiogen/song.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bytesOf(platform::ResourceBytes resource)
{
    // A resource that tests false yields an empty vector, so a missing resource fails the
    // comparison below instead of being read.
    return resource ? std::vector<uint8_t>(resource.data, resource.data + resource.size) : std::vector<uint8_t>{};
}

// The program finds the generator's sounds and song among its own resources,
// and the game's loading sequence takes them.
TEST(EmbeddedAudio, TheGameLoadsEveryEffectAndTheSong)
{
    resources::installEmbedded();
    for (int id : audiogen::effectIds)
        EXPECT_EQ(bytesOf(platform::findResource(platform::ResourceType::Wave, id)), audiogen::effectWave(id)) << id;
    EXPECT_EQ(bytesOf(platform::findResource(platform::ResourceType::RcData, 271)),
              audiogen::writeMidiFile(audiogen::composeAnthem()));

    platform::HeadlessSoundSystem sound;
    platform::setSoundSystem(&sound);
    audio::soundDevice.create();
    for (size_t i = 0; i < std::size(audio::effectResources); ++i)
        EXPECT_TRUE(audio::soundEffects[i].load(audio::effectResources[i])) << audio::effectResources[i];
    // Set before play, so the play call below starts the ambience looping.
    audio::soundEffect(audio::CrowdAmbience).looping = true;
    EXPECT_EQ(sound.output()->buffers.size(), 30u);
    audio::soundEffect(audio::CrowdAmbience).play();
    EXPECT_TRUE(sound.output()->buffers[0]->looping);

    platform::HeadlessMidiSystem midi;
    platform::setMidiSystem(&midi);
    {
        audio::MusicPlayer music(platform::findResource(platform::ResourceType::RcData, 271));
        EXPECT_EQ(music.state(), audio::MusicPlayer::Loaded);
        music.play();
        EXPECT_EQ(music.state(), audio::MusicPlayer::Playing);
        music.stop();
    }
    // Cleared only after the block above has destroyed the player, so the player never outlives
    // its MIDI system.
    platform::setMidiSystem(nullptr);
    audio::soundDevice.release();
    platform::setSoundSystem(nullptr);
}

} // namespace
