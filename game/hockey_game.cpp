/*
 * Runs one game from the team choice through matches and intervals to game over. The constructor
 * seeds the random source, makes a fresh sound device, loads effects and assets, and sets up the
 * number displays, the clock and the first match. Each frame, logic first follows the music and
 * sound switches in the app state, then hands control to the current screen's logic unless the
 * game is holding or waits after game over; draw picks the same screen's drawing. Screen logic
 * asks for a change by setting nextScreen, and snapshot copies the visible state, this tick's
 * effects and the seed.
 */
#include "game/hockey_game.h"

#include "app/app_state.h"
#include "app/keyboard.h"
#include "audio/music_player.h"
#include "game/actor.h"
#include "game/goalie.h"
#include "game/monster.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "game/random.h"
#include "game/sound_effects.h"
#include "gfx/draw_target.h"
#include "gfx/main_window.h"
#include "gfx/tile_map.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "resources/teams.h"
#include "text/localizer.h"

namespace game {
namespace {

void setUpNumber(gfx::NumberDisplay& display, gfx::ImageSet* digits, int32_t spacing, int32_t alignment)
{
    display.digits = digits;
    display.target = gfx::drawTarget;
    display.spacing = spacing;
    display.alignment = alignment;
}

constexpr int32_t RightAligned = 2;
constexpr int32_t LeftAligned = 1;

const char* teamName(int32_t team)
{
    const char* name = resources::teamText(team);
    return name ? name : text::localizer().lookup("[choose_team]");
}

} // namespace

HockeyGame::HockeyGame(app::GameHost& host) : host_(host)
{
    // Seeded from the clock so games differ; snapshot reports the seed through seededWith for
    // comparing runs.
    random().seed(platform::clock().milliseconds());
    gfx::clearTamperFlag();
    matchPlayTimeMs = 0;
    createSoundDevice();
    // The new device starts silent: a crowd loop of the previous game went
    // with the old one, so the next match must start it again.
    app::appState().ambienceRunning = false;

    loadEffects();
    assets.load();

    nameBox_.setGridSize(25, 3);
    nameBox_.setFont(&assets.font);
    nameBox_.setPosition(23.0f, 175.0f);
    continueBox_.setGridSize(35, 1);
    continueBox_.setFont(&assets.font);
    continueBox_.setPosition(190.0f, 314.0f);

    setUpNumber(match.score, &assets.digits, 1, RightAligned);
    match.score.set(0);
    setUpNumber(match.bonus, &assets.digits, 1, RightAligned);
    setUpNumber(match.matchNumber, &assets.digits, 0, LeftAligned);
    match.matchNumber.set(1);
    // Energy is the only display given a position here, and the only one with negative spacing.
    setUpNumber(match.energy, &assets.digits, -1, LeftAligned);
    match.energy.setPosition(155.0f, 294.0f);
    match.energy.set(MatchState::MaxEnergy);
    setUpNumber(match.goals, &assets.digits, 1, RightAligned);
    match.goals.set(0);
    setUpNumber(match.period, &assets.digits, 1, RightAligned);
    match.period.set(1);

    music_ = std::make_unique<audio::MusicPlayer>(
        platform::findResource(platform::ResourceType::RcData, resources::MusicId));

    chosenTeam = NoTeam;
    previousTeam = NoTeam;
    // The choice screen opens by sliding the logo and name in over ten frames; drawChoice counts
    // this down.
    slideInCountdown = 10;
    match.tackleFlashCountdown = 0;
    match.bottleCountdown = random().below(1000);

    clock.create(&assets.digits);
    clock.set(20, 0);
    clock.restart();

    setUpMatch();
}

HockeyGame::~HockeyGame()
{
    music_->stop();
    music_.reset();
    clear();
}

void HockeyGame::tick()
{
    // Cleared at the start of every tick, so the effects snapshot lists are only those of the
    // latest tick.
    effectTrace().clear();
    tickScene();
}

void HockeyGame::logic()
{
    app::AppState& state = app::appState();
    // Checked every frame, so switching music or sound in the app state takes effect on the next
    // logic call.
    if (state.musicEnabled)
        music_->play();
    else
        music_->stop();

    if (state.soundEffectsEnabled) {
        setEffectsMuted(false);
        // ambienceRunning stops the crowd loop being started again every frame; clearing it when
        // sound is off makes the loop start again once sound returns during a match.
        if (currentScreen == MatchScreen && !state.ambienceRunning) {
            playEffect(audio::CrowdAmbience);
            state.ambienceRunning = true;
        }
    } else {
        setEffectsMuted(true);
        stopEffect(audio::CrowdAmbience);
        state.ambienceRunning = false;
    }

    const app::KeyboardState& keys = app::keyboard();
    const bool continuePressed = keys.spacePressed || keys.enterPressed;
    // A continue key restarts only after the hold has run out; while waiting or holding, no screen
    // logic runs.
    if (gameOverWaiting && !holding && continuePressed)
        host_.requestRestart();
    if (gameOverWaiting || holding)
        return;

    switch (currentScreen) {
    case ChoiceScreen:
        choiceLogic();
        break;
    case IntervalScreen:
        intervalLogic();
        break;
    case MatchScreen:
        matchLogic();
        break;
    case GameOverScreen:
        gameOverLogic();
        break;
    default:
        break;
    }
}

void HockeyGame::choiceLogic()
{
    const app::KeyboardState& keys = app::keyboard();
    app::AppState& state = app::appState();
    // Keys are ignored until both slide countdowns reach zero.
    const bool idle = slideInCountdown == 0 && slideOutCountdown == 0;
    if (!idle)
        return;

    if (keys.spacePressed || keys.enterPressed) {
        // Space or Enter only posts a start command; the match begins on a frame where
        // startApproved is found set, which is consumed even when no valid team is chosen.
        host_.window().postCommand(app::CmdStartGame);
    } else if (state.startApproved) {
        state.startApproved = false;
        if (chosenTeam >= 0 && chosenTeam < TeamCount) {
            clock.restart();
            nextScreen = MatchScreen;
            return;
        }
    }

    int32_t step = 0;
    // A +1 on either axis is tested first, so it wins over a -1 on the other axis.
    if (keys.verticalPress == 1 || keys.horizontalPress == 1)
        step = 1;
    else if (keys.verticalPress == -1 || keys.horizontalPress == -1)
        step = -1;
    if (step == 0)
        return;
    previousTeam = chosenTeam;
    // drawChoice runs the slide-out down first, showing the previous team, then slides the new one
    // in.
    slideInCountdown = slideOutCountdown = 8;
    if (chosenTeam == NoTeam) {
        // The first choice is a surprise.
        state.startApproved = false;
        chosenTeam = random().below(TeamCount);
    } else {
        // Adding TeamCount keeps the result non-negative: stepping back from team 0 gives
        // TeamCount - 1.
        chosenTeam = (chosenTeam + step + TeamCount) % TeamCount;
    }
}

void HockeyGame::intervalLogic()
{
    const app::KeyboardState& keys = app::keyboard();
    // The interval must have been shown for more than 50 frames; energy and period then reset and
    // a new match is set up, leaving the match number as it is.
    if (framesInScreen > 50 && (keys.spacePressed || keys.enterPressed)) {
        match.energy.set(MatchState::MaxEnergy);
        nextScreen = MatchScreen;
        match.period.set(1);
        clock.restart();
        setUpMatch();
    }
}

void HockeyGame::gameOverLogic()
{
    // Runs once: setting gameOverWaiting and holding makes logic return before any screen logic
    // from then on.
    timingOn = false;
    if (player_)
        player_->enableBlinking(false);
    gameOverWaiting = true;
    hold(20);
}

gfx::Palette* HockeyGame::matchPalette()
{
    // A chosenTeam outside 0..TeamCount-1 uses team 0, and a palette index outside 0..8 uses
    // palette 0.
    int32_t team = chosenTeam >= 0 && chosenTeam < TeamCount ? chosenTeam : 0;
    const int32_t index = resources::team(team).matchPalette;
    return &assets.matchPalettes[index >= 0 && index < 9 ? index : 0];
}

void HockeyGame::draw()
{
    switch (currentScreen) {
    case ChoiceScreen:
        drawChoice();
        break;
    case IntervalScreen:
        drawInterval();
        break;
    case MatchScreen:
        drawMatch();
        break;
    case GameOverScreen:
        drawGameOver();
        break;
    default:
        break;
    }
}

void HockeyGame::drawChoice()
{
    host_.window().setWantedPalette(&assets.choicePalette);
    assets.choice.draw(0, 0, 0);
    // The slide-in countdown only moves once the slide-out has reached zero.
    if (slideOutCountdown >= 1)
        --slideOutCountdown;
    else if (slideInCountdown > 0)
        --slideInCountdown;
    const int32_t out = slideOutCountdown;
    const int32_t in = slideInCountdown;

    int32_t shown = chosenTeam;
    // Sliding in, in = 8 puts the logo at x -70 and the name at y -65, reaching 10 and 15 at 0;
    // sliding out, out = 8 gives x -10 and y -5, moving to -80 and -75 at out = 1.
    int32_t logoX = 10 - 10 * in;
    int32_t nameY = 15 - 10 * in;
    if (out >= 1) {
        shown = previousTeam;
        logoX = (5 * out - 45) * 2;
        nameY = 10 * out - 85;
    }
    assets.largeLogos.draw(logoX, 14, shown);
    nameBox_.clear();
    nameBox_.write(teamName(shown));
    nameBox_.setPosition(95.0f, static_cast<float>(nameY));
    nameBox_.draw();

    assets.choice.draw(0, 0, 1);
    assets.choice.draw(0, 0, 2);
}

void HockeyGame::drawContinueBox()
{
    continueBox_.clear();
    continueBox_.write(text::localizer().lookup("[space_continue]"));
    continueBox_.draw();
}

void HockeyGame::drawInterval()
{
    host_.window().setWantedPalette(&assets.intervalPalette);
    assets.interval.draw(0, 0, 0);
    // Caption 1 for even match numbers and 2 for odd; game over always shows caption 1.
    assets.interval.draw(180, 240, match.matchNumber.get() % 2 == 0 ? 1 : 2);
    drawContinueBox();
}

void HockeyGame::drawGameOver()
{
    // While framesInScreen is at most 29 the game-over picture is drawn over the match; after that
    // comes the interval background with caption 1.
    if (framesInScreen <= 29) {
        host_.window().setWantedPalette(matchPalette());
        drawObjects();
        drawPanel(0);
        assets.gameOver.draw(120, 110, 0);
        return;
    }
    host_.window().setWantedPalette(&assets.intervalPalette);
    assets.interval.draw(0, 0, 0);
    assets.interval.draw(180, 240, 1);
    drawContinueBox();
}

GameSnapshot HockeyGame::snapshot() const
{
    GameSnapshot s;
    s.screen = currentScreen;
    s.holding = holding;
    s.gameOverWaiting = gameOverWaiting;
    s.framesInScreen = framesInScreen;
    s.team = chosenTeam;
    s.score = match.score.get();
    s.goals = match.goals.get();
    s.period = match.period.get();
    s.match = match.matchNumber.get();
    s.energy = match.energy.get();
    s.bonus = match.bonus.get();
    // Negative clock display values are reported as 0.
    s.clockMinutes = clock.minutesDisplay.get() < 0 ? 0 : clock.minutesDisplay.get();
    s.clockSeconds = clock.secondsDisplay.get() < 0 ? 0 : clock.secondsDisplay.get();
    s.clockExpired = clock.expired;
    s.monsters = static_cast<int32_t>(monsters_.size());
    s.hasActors = player_ != nullptr;
    // When an actor is absent its snapshot fields keep their defaults.
    if (player_)
        s.player = {player_->x, player_->y, player_->heading, player_->speed};
    s.playerCollided = player_ && player_->collided;
    if (puck_) {
        s.puck = {puck_->x, puck_->y, puck_->heading, puck_->speed};
        s.puckCarried = puck_->parent() != nullptr;
        s.puckCooldown = puck_->pickUpCooldown;
    }
    if (goalie_)
        s.goalieX = goalie_->x;
    if (bottle_) {
        s.bottleVisible = bottle_->visible;
        s.bottleX = bottle_->x;
        s.bottleY = bottle_->y;
    }
    s.bottleCountdown = match.bottleCountdown;
    s.tackleFlash = match.tackleFlashCountdown;
    s.goal = match.goal;
    s.attackOver = match.attackOver;
    s.periodOver = match.periodOver;
    s.matchOver = match.matchOver;
    s.faceOffPending = match.faceOffPending;
    s.matchPlayTime = matchPlayTimeMs;
    s.seed = random().seededWith();
    for (audio::EffectResource e : effectTrace())
        s.effects.push_back(static_cast<int32_t>(e));
    return s;
}

std::unique_ptr<app::Game> makeHockeyGame(app::GameHost& host)
{
    return std::make_unique<HockeyGame>(host);
}

} // namespace game
