// The entry point: the command line, the real backends, the embedded
// resources, the hockey game, and the program's one life.
#include "app/app_state.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/dialogs.h"
#include "audio/music_player.h"
#include "game/hockey_game.h"
#include "online/server.h"
#include "platform/curl/curl_http.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/gamepad.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_signals.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_report.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "resources/resource_ids.h"
#include "text/localizer.h"
#include "text/settings.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

// The window's size between runs, in the settings beside the game's own values.
constexpr char WindowWidthSetting[] = "windowWidth";
constexpr char WindowHeightSetting[] = "windowHeight";

std::string musicDescription(const app::CommandLine& options, bool soundDevice)
{
    if (options.noMusic)
        return "off (--nomusic)";
    if (!soundDevice)
        return "off (no audio device)";
    const char* chosen = std::getenv(app::SoundFontVariable);
    std::string soundFont = chosen && *chosen ? std::string(chosen) : platform::findSoundFont();
    if (soundFont.empty())
        return "off (no General MIDI soundfont; --soundfont FILE names one)";
    // The synthesizer keeps only what the song plays.
    const platform::ResourceBytes song = platform::findResource(platform::ResourceType::RcData, resources::MusicId);
    uint32_t timeDivision = 0;
    if (!platform::installFluidSynthMidi(
            platform::notesPlayed(audio::readSongEvents(song.data, song.size, timeDivision))))
        return "off (the soundfont " + soundFont + " does not load)";
    return "FluidSynth with " + soundFont;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef M_ARENA_MAX
    // One heap for all threads. The others allocate little, and mostly while
    // the game starts: in arenas of their own, what they freed would stay
    // theirs, out of this thread's reach.
    mallopt(M_ARENA_MAX, 1);
#endif
    const app::CommandLine options =
        app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::getenv(app::SoundFontVariable));
    if (!options.error.empty()) {
        std::fprintf(stderr, "puckvale: %s\nTry 'puckvale --help'.\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(app::versionText().c_str(), stdout);
        return 0;
    }
    // The synthesizer's loader reads the soundfont's name from here.
    if (!options.soundFont.empty())
        setenv(app::SoundFontVariable, options.soundFont.c_str(), 1);

    platform::installQtWindowSystem();
    platform::installQtQuitOnSignals();
    platform::installQtRegistry();
    platform::installQtShell();
    platform::installQtMachine();
    platform::installCurlHttp();
    resources::installEmbedded();

    text::Settings& settings = text::settings();
    settings.open(text::settingsKeyPath(app::ProgramTitle));
    platform::WindowPlacement placement;
    placement.scale = options.scale;
    placement.clientWidth = static_cast<int>(settings.getDword(WindowWidthSetting));
    placement.clientHeight = static_cast<int>(settings.getDword(WindowHeightSetting));
    platform::setStartPlacement(placement);

    // Without a sound device or a soundfont the game runs silent.
    bool soundDevice = !(options.noSound && options.noMusic) && platform::installSdlAudio();
    std::string sound = options.noSound ? "off (--nosound)" : platform::sdlAudioDescription();
    std::string music = musicDescription(options, soundDevice);
    platform::installSdlGamepads();
    if (!options.server.empty())
        online::setCommandLineServer(options.server);
    const online::ServerAddress server = online::scoreServer();
    std::fprintf(
        stderr, "puckvale: sound %s; music %s; online libcurl (server %s:%u, loaded when first used); controllers %s\n",
        sound.c_str(), music.c_str(), server.host.c_str(), static_cast<unsigned>(server.port),
        platform::gamepads().description().c_str());

    app::OnlineDialogs dialogs;
    app::Application application(game::makeHockeyGame, dialogs);
    dialogs.currentGame = [&application] { return &application.driver().game(); };
    application.startUp();
    app::AppState& state = app::appState();
    state.soundEffectsEnabled = !options.noSound;
    state.musicEnabled = !options.noMusic;
    // Without --lang the stored choice stands, as start-up loaded it.
    if (options.language)
        text::localizer().load(*options.language);
    if (options.fullScreen)
        application.window().fullScreenRequested = true;

    while (application.isRunning())
        application.pass();

    platform::WindowPlacement windowed = application.window().windowHandle()->windowedPlacement();
    if (windowed.clientWidth > 0 && windowed.clientHeight > 0) {
        settings.setDword(WindowWidthSetting, static_cast<uint32_t>(windowed.clientWidth));
        settings.setDword(WindowHeightSetting, static_cast<uint32_t>(windowed.clientHeight));
    }
    application.shutDown();
    return 0;
}
