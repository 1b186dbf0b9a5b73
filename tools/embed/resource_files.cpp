/*
 * Writes one resource's bytes to root/type/id and leaves an identical existing file untouched, so
 * its modification time stays unchanged.
 */
#include "tools/embed/resource_files.h"

#include <fstream>
#include <iterator>

namespace resourcefiles {

bool write(const std::filesystem::path& root, const std::string& type, int id, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = root / type / std::to_string(id);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file fails to open, so an empty byte vector is still written rather than
        // matching the empty read.
        if (in && old == bytes)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Any directory creation error shows up only here, as a failed open.
    return static_cast<bool>(out);
}

} // namespace resourcefiles
