#include "platform/midi.h"

#include "platform/headless/headless_midi.h"

namespace platform {
namespace {
MidiSystem* current = nullptr;
}

MidiSystem& midiSystem()
{
    // Never destroyed: a stream may be closed by an object destroyed at exit.
    static auto* fallback = new HeadlessMidiSystem;
    return current ? *current : *fallback;
}

void setMidiSystem(MidiSystem* system)
{
    current = system;
}

} // namespace platform
