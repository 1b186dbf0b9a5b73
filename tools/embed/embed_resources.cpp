// Compiles the resources made at build time (resources/<type>/<id> under the
// build tree) into a C++ table of byte arrays.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: puckvale-embed RESOURCE_DIR OUTPUT.cpp\n");
        return 2;
    }
    const fs::path root = argv[1];
    const char* types[][2] = {{"rcdata", "RcData"}, {"bitmap", "Bitmap"}, {"wave", "Wave"}};

    struct Entry {
        std::string type;
        int id;
        std::string symbol;
        size_t size;
    };
    std::vector<Entry> entries;
    std::ostringstream out;
    out << "// Made by puckvale-embed; do not edit.\n#include \"resources/embedded.h\"\n\n"
           "namespace {\n";
    for (auto& type : types) {
        fs::path dir = root / type[0];
        if (!fs::is_directory(dir))
            continue;
        std::vector<std::pair<int, fs::path>> files;
        for (auto& item : fs::directory_iterator(dir)) {
            const std::string name = item.path().filename().string();
            if (!item.is_regular_file() || name.empty() ||
                !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            files.emplace_back(std::stoi(name), item.path());
        }
        std::sort(files.begin(), files.end());
        for (auto& [id, path] : files) {
            std::ifstream in(path, std::ios::binary);
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string symbol = std::string(type[0]) + "_" + std::to_string(id);
            out << "const unsigned char " << symbol << "[] = {";
            for (size_t i = 0; i < bytes.size(); ++i) {
                if (i % 24 == 0)
                    out << "\n";
                out << static_cast<unsigned>(bytes[i]) << ",";
            }
            if (bytes.empty())
                out << "0";
            out << "};\n";
            entries.push_back({type[1], id, symbol, bytes.size()});
        }
    }
    out << "\nconst platform::EmbeddedResource table[] = {\n";
    for (auto& e : entries)
        out << "    {platform::ResourceType::" << e.type << ", " << e.id << ", " << e.symbol << ", " << e.size
            << "},\n";
    if (entries.empty())
        out << "    {platform::ResourceType::RcData, 0, nullptr, 0},\n";
    out << "};\n} // namespace\n\nnamespace resources {\nvoid installEmbedded()\n{\n"
           "    platform::installEmbeddedResources(table, "
        << entries.size() << ");\n}\n} // namespace resources\n";

    // Rewrite only on change, so an unchanged generator run costs no recompile.
    std::string text = out.str();
    {
        std::ifstream old(argv[2], std::ios::binary);
        std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (previous == text)
            return 0;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << text;
    return file ? 0 : 1;
}
