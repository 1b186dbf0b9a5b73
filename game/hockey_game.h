// The game itself: its assets, its scene and the four screens (choice of team,
// interval, match, game over). The match rules are in match.cpp.
#pragma once

#include "app/game.h"
#include "game/game_assets.h"
#include "game/match_clock.h"
#include "game/match_state.h"
#include "game/scene.h"
#include "game/snapshot.h"
#include "gfx/text_console.h"

#include <memory>
#include <vector>

namespace audio {
class MusicPlayer;
}
namespace gfx {
class TileMap;
}

namespace game {

class Actor;
class Goalie;
class Monster;
class PlayerSkater;
class Puck;

class HockeyGame final : public Scene, public app::Game {
public:
    // The value for no team chosen is one past the team indices 0 to 11, which also pick the small
    // logo frame drawn on the panel.
    static constexpr int32_t NoTeam = 12;
    static constexpr int32_t TeamCount = 12;
    // Each face-off resets the bonus to 250, and every frame of play without a goal takes one off
    // until it reaches 25. A goal 100 frames after the face-off is worth 150, and one after 225
    // frames or more is worth 25.
    static constexpr int32_t StartingBonus = 250;
    static constexpr int32_t LowestBonus = 25;

    explicit HockeyGame(app::GameHost& host);
    ~HockeyGame() override;

    // app::Game
    void tick() override;
    void logic() override;
    void draw() override;
    // The match rules pass 30 or 40 frames after a whistle, goal, siren, match end or game over.
    void hold(uint32_t frames) override { holdFrames(frames); }
    bool isHolding() const override { return holding; }
    bool isOverWaiting() const override { return gameOverWaiting; }
    int32_t screen() const override { return currentScreen; }
    int32_t team() const override { return chosenTeam; }
    void setTeam(int32_t team) override { chosenTeam = team; }
    int32_t score() const override { return match.score.get(); }
    void resetScore() override { match.score.set(0); }
    uint32_t matchPlayTime() const override { return matchPlayTimeMs; }
    void skipClockPause() override { clock.skipPause(); }

    GameSnapshot snapshot() const;

    // The face-off: a new rink, player, puck, goalie, monsters, bottle and lamp.
    void setUpMatch();

    // The actors of the current face-off (null before the first).
    PlayerSkater* player() const { return player_; }
    Puck* puck() const { return puck_; }
    Goalie* goalie() const { return goalie_; }
    Actor* bottle() const { return bottle_; }
    Actor* lamp() const { return lamp_; }
    const std::vector<Monster*>& monsters() const { return monsters_; }

    // Shared with the player skater, which takes energy for tackles and adds it for bottles; the
    // panel draws its displays.
    MatchState match;
    // setUpMatch sets its clock second to 40 ms, replacing the default.
    MatchClock clock;
    GameAssets& assets = gameAssets();
    int32_t chosenTeam = NoTeam;
    int32_t previousTeam = NoTeam;
    int32_t slideInCountdown = 10;
    int32_t slideOutCountdown = 0;

private:
    void choiceLogic();
    void intervalLogic();
    void gameOverLogic();
    void matchLogic();
    void placeBottle();

    void drawChoice();
    void drawInterval();
    void drawGameOver();
    void drawMatch();
    void drawPanel(int32_t offset);
    void drawEnergyBar(int32_t offset);
    void drawContinueBox();
    gfx::Palette* matchPalette();

    app::GameHost& host_;
    std::unique_ptr<audio::MusicPlayer> music_;
    gfx::TextConsole nameBox_;
    gfx::TextConsole continueBox_;

    // Each setUpMatch replaces these after clearing the scene; monsters_ holds one entry per
    // opposition row whose first match has been reached.
    gfx::TileMap* rinkView_ = nullptr;
    PlayerSkater* player_ = nullptr;
    Puck* puck_ = nullptr;
    Goalie* goalie_ = nullptr;
    Actor* bottle_ = nullptr;
    Actor* lamp_ = nullptr;
    std::vector<Monster*> monsters_;
};

// The factory the shell creates games with.
std::unique_ptr<app::Game> makeHockeyGame(app::GameHost& host);

} // namespace game
