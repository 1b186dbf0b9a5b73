// The entry point: the real backends, the embedded resources, the hockey
// game, and the program's one life.
#include "app/application.h"
#include "app/dialogs.h"
#include "game/hockey_game.h"
#include "online/server.h"
#include "platform/curl/curl_http.h"
#include "platform/fluidsynth/fluidsynth_midi.h"
#include "platform/qt/qt_install.h"
#include "platform/sdl/sdl_audio.h"
#include "resources/embedded.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    // --server URL: the score server and the publisher's pages to use.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument != "--server" || i + 1 == argc || !online::parseServerAddress(argv[i + 1])) {
            std::fprintf(stderr, "usage: puckvale [--server http://host[:port][/path]]\n");
            return 2;
        }
        online::setCommandLineServer(argv[++i]);
    }
    platform::installQtWindowSystem();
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
