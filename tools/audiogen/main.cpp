// puckvale-audiogen RESOURCE_DIR: writes the ten sound effects as
// RESOURCE_DIR/wave/<id> and the song as RESOURCE_DIR/rcdata/271.
#include "tools/audiogen/effects.h"
#include "tools/audiogen/song.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: puckvale-audiogen RESOURCE_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int id : audiogen::effectIds) {
        if (!writeFile(root / "wave" / std::to_string(id), audiogen::effectWave(id))) {
            std::fprintf(stderr, "puckvale-audiogen: cannot write wave %d\n", id);
            return 1;
        }
    }
    if (!writeFile(root / "rcdata" / "271", audiogen::writeMidiFile(audiogen::composeAnthem()))) {
        std::fprintf(stderr, "puckvale-audiogen: cannot write the song\n");
        return 1;
    }
    return 0;
}
