// What the frame driver and the main loop need of the game: the shell runs
// against this, the hockey game implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace gfx {
class MainWindow;
}

namespace app {

// The game's screens, as the shell sees them.
enum Screen : int32_t { NoScreen = -1, ChoiceScreen = 0, IntervalScreen = 1, MatchScreen = 2, GameOverScreen = 3 };

class Game {
public:
    virtual ~Game() = default;

    virtual void tick() = 0;  // input, hold countdown, play-time timing, screen switch
    virtual void logic() = 0; // the screens' state machine
    virtual void draw() = 0;  // into the framebuffer, on frames that are not late

    virtual void hold(uint32_t frames) = 0;
    virtual bool isHolding() const = 0;
    virtual bool isOverWaiting() const = 0; // the game over waits for a key
    virtual int32_t screen() const = 0;     // a Screen; NoScreen before the first frame
    virtual int32_t team() const = 0;       // 0-11, 12 for none
    virtual void setTeam(int32_t team) = 0;
    virtual int32_t score() const = 0;
    // A registered score is spent.
    virtual void resetScore() = 0;
    virtual uint32_t matchPlayTime() const = 0;
    // After a modal dialog: the match clock does not count the time it was open.
    virtual void skipClockPause() = 0;
};

// What a game may ask of its surroundings.
class GameHost {
public:
    virtual ~GameHost() = default;
    virtual gfx::MainWindow& window() = 0;
    virtual void requestRestart() = 0;
};

using GameFactory = std::function<std::unique_ptr<Game>(GameHost& host)>;

} // namespace app
