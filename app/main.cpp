// The entry point: the real backends, the embedded resources, the hockey
// game, and the program's one life.
#include "app/application.h"
#include "app/dialogs.h"
#include "game/hockey_game.h"
#include "platform/curl/curl_http.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_signals.h"
#include "platform/sdl/sdl_audio.h"
#include "resources/embedded.h"

int main()
{
    platform::installQtWindowSystem();
    platform::installQtQuitOnSignals();
    platform::installQtRegistry();
    platform::installQtShell();
    platform::installQtMachine();
    platform::installCurlHttp();
    resources::installEmbedded();
    // Without a sound device or a soundfont the game runs silent.
    if (platform::installSdlAudio())
        platform::installFluidSynthMidi();

    app::OnlineDialogs dialogs;
    app::Application application(game::makeHockeyGame, dialogs);
    dialogs.currentGame = [&application] { return &application.driver().game(); };
    application.run();
    return 0;
}
