// The files through which the generators hand their resources to the
// embedder: <root>/<type>/<id>, type "rcdata", "bitmap" or "wave".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace resourcefiles {

// Writes only when the bytes changed, so an unchanged run costs no rebuild.
bool write(const std::filesystem::path& root, const std::string& type, int id, const std::vector<uint8_t>& bytes);

} // namespace resourcefiles
