#include "tools/sim/sim_engine.h"

#include "app/app_state.h"
#include "app/application.h"
#include "app/keyboard.h"
#include "game/hockey_game.h"
#include "platform/clock.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_midi.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"
#include "platform/midi.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "text/settings.h"
#include "tools/png/png_writer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace sim {
namespace {

constexpr const char* SettingsKey = "SOFTWARE\\tolvar\\Puckvale";
constexpr const char* KeyLetters = "LRUDSE";
const int virtualKeys[6] = {platform::KeyLeft, platform::KeyRight, platform::KeyUp,
                            platform::KeyDown, platform::KeySpace, platform::KeyEnter};

void installResourcesOnce()
{
    static bool installed = false;
    if (!installed) {
        resources::installEmbedded();
        installed = true;
    }
}

// The keyboard and the application state outlive games; a simulation starts
// them as a fresh program would.
void resetProcessState()
{
    app::KeyboardState& keys = app::keyboard();
    keys.reset();
    keys.spaceHeld = keys.enterHeld = 0;
    keys.attach(nullptr);
    app::AppState& state = app::appState();
    state.musicEnabled = true;
    state.soundEffectsEnabled = true;
    state.ambienceRunning = false;
    state.runPlayTime = 0;
    state.startApproved = false;
}

void appendFloat(std::string& out, float v)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

void appendBool(std::string& out, bool v) { out += v ? "true" : "false"; }

} // namespace

bool parseKeys(const std::string& text, uint8_t& keys)
{
    keys = 0;
    if (text == "-")
        return true;
    if (text.empty())
        return false;
    for (char c : text) {
        const char* at = std::strchr(KeyLetters, c);
        if (!at || c == '\0')
            return false;
        keys |= static_cast<uint8_t>(1u << (at - KeyLetters));
    }
    return true;
}

std::string keysText(uint8_t keys)
{
    std::string text;
    for (int i = 0; i < 6; ++i) {
        if (keys & (1u << i))
            text += KeyLetters[i];
    }
    return text.empty() ? "-" : text;
}

bool parseScript(std::istream& in, std::vector<ScriptLine>& lines, std::string& error)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string frameText, keysField, rest;
        if (!(fields >> frameText) || frameText[0] == '#')
            continue;
        ScriptLine parsed;
        auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), parsed.frame);
        if (ec != std::errc() || end != frameText.data() + frameText.size() || !(fields >> keysField) ||
            (fields >> rest) || !parseKeys(keysField, parsed.keys)) {
            error = "script line " + std::to_string(number) + ": expected FRAME KEYS, got \"" + line + "\"";
            return false;
        }
        if (!lines.empty() && parsed.frame < lines.back().frame) {
            error = "script line " + std::to_string(number) + ": frames must not go back";
            return false;
        }
        lines.push_back(parsed);
    }
    return true;
}

struct Simulator::Backends {
    platform::HeadlessClock clock;
    platform::HeadlessRegistry registry;
    platform::HeadlessWindowSystem windows;
    platform::HeadlessSoundSystem sound;
    platform::HeadlessMidiSystem midi;
    app::MessageBoxDialogs dialogs;

    explicit Backends(uint32_t start) : clock(start)
    {
        // The start is sponsored, so the start command approves it at once.
        registry.keys[SettingsKey]["sponsor"] = {platform::ValueType::Dword, {1, 0, 0, 0}};
        platform::setClock(&clock);
        platform::setRegistry(&registry);
        platform::setWindowSystem(&windows);
        platform::setSoundSystem(&sound);
        platform::setMidiSystem(&midi);
    }
    ~Backends()
    {
        platform::setMidiSystem(nullptr);
        platform::setSoundSystem(nullptr);
        platform::setWindowSystem(nullptr);
        platform::setRegistry(nullptr);
        platform::setClock(nullptr);
    }
};

Simulator::Simulator(const Options& options) : options_(options)
{
    installResourcesOnce();
    resetProcessState();
    // The game seeds its generator from the timer when it is constructed,
    // which start-up does before the clock has moved: starting the clock at
    // the seed gives the game that seed.
    backends_ = std::make_unique<Backends>(options.seed);
    application_ = std::make_unique<app::Application>(
        [this](app::GameHost& host) {
            auto made = std::make_unique<game::HockeyGame>(host);
            game_ = made.get();
            return std::unique_ptr<app::Game>(std::move(made));
        },
        backends_->dialogs);
    application_->startUp();
    choosingTeam_ = options.team >= 0 && options.team < game::HockeyGame::TeamCount;
}

Simulator::~Simulator()
{
    if (application_)
        application_->shutDown();
    application_.reset();
    text::settings().close();
    app::keyboard().attach(nullptr);
    backends_.reset();
}

game::HockeyGame& Simulator::game() { return *game_; }

game::GameSnapshot Simulator::snapshot() { return game_->snapshot(); }

platform::HeadlessWindow& Simulator::window()
{
    return static_cast<platform::HeadlessWindow&>(*application_->window().windowHandle());
}

platform::HeadlessClock& Simulator::clock() { return backends_->clock; }

uint8_t Simulator::scriptKeys() const
{
    uint8_t keys = 0;
    for (const ScriptLine& line : options_.script) {
        if (line.frame > frame_)
            break;
        keys = line.keys;
    }
    return keys;
}

// Steps through the teams with the arrows, one press each time the logo has
// come to rest, then starts with Space; a key is let go for a frame between
// presses so that each press is a new one.
uint8_t Simulator::teamChoiceKeys()
{
    if (!choosingTeam_)
        return 0;
    game::HockeyGame& g = *game_;
    if (g.screen() == game::MatchScreen) {
        choosingTeam_ = false;
        return 0;
    }
    if (g.screen() != game::ChoiceScreen || g.isHolding() || choiceKeyDown_) {
        choiceKeyDown_ = false;
        return 0;
    }
    if (g.slideInCountdown != 0 || g.slideOutCountdown != 0)
        return 0;
    choiceKeyDown_ = true;
    const int32_t team = g.team();
    if (team == options_.team)
        return KeyS;
    if (team == game::HockeyGame::NoTeam)
        return KeyR;
    const int32_t ahead = (options_.team - team + 12) % 12;
    return ahead <= 6 ? KeyR : KeyL;
}

void Simulator::applyKeys(uint8_t keys)
{
    platform::HeadlessWindow& w = window();
    for (int i = 0; i < 6; ++i)
        w.setKeyDown(virtualKeys[i], (keys & (1u << i)) != 0);
    lastKeys_ = keys;
}

bool Simulator::step()
{
    if (!application_->isRunning())
        return false;
    applyKeys(static_cast<uint8_t>(scriptKeys() | teamChoiceKeys() | extraKeys_));
    application_->pass();
    ++frame_;
    return true;
}

bool Simulator::writeShot(const std::string& path)
{
    platform::HeadlessWindow& w = window();
    if (w.paintedPixels.empty() || w.paintedColours.size() < 256)
        return false;
    return pngout::writeIndexedAsRgb(path, w.paintedWidth, w.paintedHeight, w.paintedPixels.data(),
                                     w.paintedColours.data());
}

std::string frameJson(uint32_t frame, const game::GameSnapshot& s, uint8_t keys)
{
    std::string out;
    out.reserve(640);
    auto field = [&out](const char* name) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += name;
        out += "\":";
    };
    auto number = [&](const char* name, int64_t v) {
        field(name);
        out += std::to_string(v);
    };
    auto flag = [&](const char* name, bool v) {
        field(name);
        appendBool(out, v);
    };
    auto real = [&](const char* name, float v) {
        field(name);
        appendFloat(out, v);
    };
    auto motion = [&](const char* name, const game::GameSnapshot::Motion& m) {
        field(name);
        out += '{';
        out += "\"x\":";
        appendFloat(out, m.x);
        out += ",\"y\":";
        appendFloat(out, m.y);
        out += ",\"heading\":" + std::to_string(m.heading) + ",\"speed\":";
        appendFloat(out, m.speed);
    };

    out += '{';
    number("frame", frame);
    field("keys");
    out += '"' + keysText(keys) + '"';
    number("screen", s.screen);
    flag("holding", s.holding);
    flag("gameOver", s.gameOverWaiting);
    number("framesInScreen", s.framesInScreen);
    number("team", s.team);
    number("score", s.score);
    number("goals", s.goals);
    number("period", s.period);
    number("match", s.match);
    number("energy", s.energy);
    number("bonus", s.bonus);
    char clockText[16];
    std::snprintf(clockText, sizeof clockText, "%02d:%02d", s.clockMinutes % 100, s.clockSeconds % 100);
    field("clock");
    out += '"';
    out += clockText;
    out += '"';
    number("monsters", s.monsters);
    motion("player", s.player);
    out += ",\"collided\":";
    appendBool(out, s.playerCollided);
    out += '}';
    motion("puck", s.puck);
    out += ",\"carried\":";
    appendBool(out, s.puckCarried);
    out += ",\"cooldown\":" + std::to_string(s.puckCooldown) + '}';
    field("goalie");
    out += "{\"x\":";
    appendFloat(out, s.goalieX);
    out += '}';
    field("bottle");
    out += "{\"visible\":";
    appendBool(out, s.bottleVisible);
    out += ",\"x\":";
    appendFloat(out, s.bottleX);
    out += ",\"y\":";
    appendFloat(out, s.bottleY);
    out += ",\"countdown\":" + std::to_string(s.bottleCountdown) + '}';
    field("flags");
    out += "{\"goal\":";
    appendBool(out, s.goal);
    out += ",\"attackOver\":";
    appendBool(out, s.attackOver);
    out += ",\"periodOver\":";
    appendBool(out, s.periodOver);
    out += ",\"matchOver\":";
    appendBool(out, s.matchOver);
    out += ",\"faceOffPending\":";
    appendBool(out, s.faceOffPending);
    out += '}';
    number("tackleFlash", s.tackleFlash);
    real("playTime", static_cast<float>(s.matchPlayTime));
    number("seed", s.seed);
    field("effects");
    out += '[';
    for (size_t i = 0; i < s.effects.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(s.effects[i]);
    }
    out += "]}";
    return out;
}

} // namespace sim
