// The simulator's key script. What parses must read back the same.
#include "tools/sim/sim_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<sim::ScriptLine> lines;
    std::string error;
    // A rejected script must come with a message; an empty one aborts so the fuzzer reports the
    // input.
    if (!sim::parseScript(in, lines, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    // Each line is written back as its frame, a space and keysText of its keys, which parseScript
    // must accept again.
    std::ostringstream written;
    for (const sim::ScriptLine& line : lines)
        written << line.frame << ' ' << sim::keysText(line.keys) << '\n';
    std::istringstream again(written.str());
    std::vector<sim::ScriptLine> reread;
    // Only a successful reparse with as many lines lets the field-by-field comparison below run.
    if (!sim::parseScript(again, reread, error) || reread.size() != lines.size())
        std::abort();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (reread[i].frame != lines[i].frame || reread[i].keys != lines[i].keys)
            std::abort();
    }
    return 0;
}
