// puckvale-audiogen RESOURCE_DIR: writes the ten sound effects as
// RESOURCE_DIR/wave/<id> and the song as RESOURCE_DIR/rcdata/<MusicId>.
#include "resources/resource_ids.h"
#include "tools/audiogen/effects.h"
#include "tools/audiogen/song.h"
#include "tools/embed/resource_files.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    // Exactly one argument, the resource directory, is accepted; anything else exits with status
    // 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: puckvale-audiogen RESOURCE_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Each effect is written as a RIFF WAVE under "wave". The first write that fails stops the run
    // with status 1, and later effects are left unwritten.
    for (int id : audiogen::effectIds) {
        if (!resourcefiles::write(root, "wave", id, audiogen::effectWave(id))) {
            std::fprintf(stderr, "puckvale-audiogen: cannot write wave %d\n", id);
            return 1;
        }
    }
    // The song is composed, encoded as a MIDI file and stored under "rcdata" at the music id.
    if (!resourcefiles::write(root, "rcdata", resources::MusicId, audiogen::writeMidiFile(audiogen::composeAnthem()))) {
        std::fprintf(stderr, "puckvale-audiogen: cannot write the song\n");
        return 1;
    }
    return 0;
}
