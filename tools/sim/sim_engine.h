// The headless simulator: the real start-up, main-loop passes, frame driver
// and game over the headless backends, a fake clock that the frame pacing
// moves 40 ms a frame, and a settings store in which the start is sponsored.
// Keys come from a script of key states (and an optional team choice) and act
// through the main window's key state, as a player's would.
#pragma once

#include "game/snapshot.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace app {
class Application;
}
namespace game {
class HockeyGame;
}
namespace platform {
class HeadlessWindow;
class HeadlessClock;
} // namespace platform

namespace sim {

// Keys as script letters: L R U D S E.
enum Key : uint8_t { KeyL = 1, KeyR = 2, KeyU = 4, KeyD = 8, KeyS = 16, KeyE = 32 };

struct ScriptLine {
    uint32_t frame = 0;
    uint8_t keys = 0;
};

// Lines "FRAME KEYS" (KEYS letters of LRUDSE, or "-"); blank lines and lines
// starting with '#' are skipped. False with a message on the first bad line.
bool parseScript(std::istream& in, std::vector<ScriptLine>& lines, std::string& error);
bool parseKeys(const std::string& text, uint8_t& keys);
std::string keysText(uint8_t keys);

struct Options {
    uint32_t seed = 1000;
    std::vector<ScriptLine> script;
    int32_t team = -1;  // 0-11: choose it on the choice screen and start; the script waits meanwhile
    bool assets = true; // false: a program without its embedded images, sounds and music
};

class Simulator {
public:
    explicit Simulator(const Options& options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // One main-loop pass with the keys of the current frame; false once the
    // window has quit.
    bool step();
    // Keys added to the script's for the coming passes (tests steer with it).
    void setExtraKeys(uint8_t keys) { extraKeys_ = keys; }

    uint32_t frame() const { return frame_; } // passes run so far
    uint8_t keysOfLastFrame() const { return lastKeys_; }
    game::HockeyGame& game();
    game::GameSnapshot snapshot();
    app::Application& application() { return *application_; }
    platform::HeadlessWindow& window();
    platform::HeadlessClock& clock();

    // The picture last presented, under its palette.
    bool writeShot(const std::string& path);

private:
    uint8_t scriptKeys() const;
    uint8_t teamChoiceKeys();
    void applyKeys(uint8_t keys);

    struct Backends;
    std::unique_ptr<Backends> backends_;
    std::unique_ptr<app::Application> application_;
    Options options_;
    game::HockeyGame* game_ = nullptr;
    uint32_t frame_ = 0;
    uint8_t extraKeys_ = 0;
    uint8_t lastKeys_ = 0;
    bool choosingTeam_ = false;
    bool choiceKeyDown_ = false;
};

// One JSON object on one line: the trace of a frame.
std::string frameJson(uint32_t frame, const game::GameSnapshot& s, uint8_t keys);

} // namespace sim
