/*
 * Runs the real application headless. Backends installs an in-memory clock, settings store, window
 * system, sound system and MIDI system as the platform's services, and Simulator starts the
 * application on them and drives one main-loop pass per step. Each step takes its keys from the
 * team chooser while that is active, and otherwise from the script combined with any extra keys,
 * then sets them on the headless window before the pass. Script parsing, key letters, a screenshot
 * of the last painted frame and a one-line JSON trace of a game snapshot complete the set.
 */
#include "tools/sim/sim_engine.h"

#include "app/app_state.h"
#include "app/application.h"
#include "app/keyboard.h"
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "game/hockey_game.h"
#include "platform/clock.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_midi.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"
#include "platform/midi.h"
#include "platform/registry.h"
#include "platform/resources.h"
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
// Letter i stands for bit i of a key mask and for virtualKeys[i], so both orders must match the
// Key enum.
constexpr const char* KeyLetters = "LRUDSE";
const int virtualKeys[6] = {platform::KeyLeft, platform::KeyRight, platform::KeyUp,
                            platform::KeyDown, platform::KeySpace, platform::KeyEnter};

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
    // to_chars writes the shortest text that reads back as the same float, so 1.5f becomes "1.5";
    // 32 bytes are enough for any float.
    out.append(buffer, result.ptr);
}

void appendBool(std::string& out, bool v)
{
    out += v ? "true" : "false";
}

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
        // strchr also matches the string's terminator, so a NUL character is refused here rather
        // than setting bit 6.
        if (!at || c == '\0')
            return false;
        // Repeated letters are allowed and set the same bit: "RRS" gives 2 | 16 = 18.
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
    // Letters come out in LRUDSE order whatever order they were parsed in, so "SR" prints as "RS";
    // a mask with no keys prints as "-".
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
        // A line with no field is blank and is skipped, as is one whose first field starts with
        // '#'; number still counts these lines, so messages give the line's place in the file.
        if (!(fields >> frameText) || frameText[0] == '#')
            continue;
        ScriptLine parsed;
        auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), parsed.frame);
        // The frame must be all digits, and exactly one KEYS field must follow it.
        if (ec != std::errc() || end != frameText.data() + frameText.size() || !(fields >> keysField) ||
            (fields >> rest) || !parseKeys(keysField, parsed.keys)) {
            error = "script line " + std::to_string(number) + ": expected FRAME KEYS, got \"" + line + "\"";
            return false;
        }
        // Equal frames are allowed; for the same frame, the later line overrides the earlier one
        // in scriptKeys.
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
        // From here on, every platform service the game uses resolves to these objects; the
        // destructor unsets them in reverse order.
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
    // Resources are installed before start-up reads them; with assets off, the table installed has
    // nothing in it.
    if (options.assets)
        resources::installEmbedded();
    else
        platform::installEmbeddedResources(nullptr, 0);
    resetProcessState();
    // The game seeds its generator from the timer when it is constructed,
    // which start-up does before the clock has moved: starting the clock at
    // the seed gives the game that seed.
    backends_ = std::make_unique<Backends>(options.seed);
    application_ = std::make_unique<app::Application>(
        [this](app::GameHost& host) {
            auto made = std::make_unique<game::HockeyGame>(host);
            // game_ stays null until the application calls this factory.
            game_ = made.get();
            return std::unique_ptr<app::Game>(std::move(made));
        },
        backends_->dialogs);
    application_->startUp();
    // Team choosing is switched on only for a team in range; the default of -1 leaves the script
    // in charge from the first frame.
    choosingTeam_ = options.team >= 0 && options.team < game::HockeyGame::TeamCount;
}

Simulator::~Simulator()
{
    if (application_)
        application_->shutDown();
    // The application goes first, while the backends it uses still exist; the backends are removed
    // last.
    application_.reset();
    text::settings().close();
    app::keyboard().attach(nullptr);
    // The sound device and its effects are the program's globals, but their
    // buffers belong to this simulation's sound system.
    for (audio::SoundEffect& effect : audio::soundEffects)
        effect.unload();
    audio::soundDevice.release();
    backends_.reset();
}

game::HockeyGame& Simulator::game()
{
    return *game_;
}

game::GameSnapshot Simulator::snapshot()
{
    return game_->snapshot();
}

platform::HeadlessWindow& Simulator::window()
{
    return static_cast<platform::HeadlessWindow&>(*application_->window().windowHandle());
}

platform::HeadlessClock& Simulator::clock()
{
    return backends_->clock;
}

uint8_t Simulator::scriptKeys() const
{
    uint8_t keys = 0;
    for (const ScriptLine& line : options_.script) {
        // Script frames never go back, so the scan stops at the first line after the current
        // frame. The last line at or before the current frame wins, and before the first line no
        // key is held. Lines "0 R" and "10 S" give R for frames 0 to 9 and S from frame 10 on.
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
    // After a press, one pass with no key follows, so every press is a new key-down.
    if (g.screen() != game::ChoiceScreen || g.isHolding() || choiceKeyDown_) {
        choiceKeyDown_ = false;
        return 0;
    }
    // No press is sent while the logo slides in or out.
    if (g.slideInCountdown != 0 || g.slideOutCountdown != 0)
        return 0;
    choiceKeyDown_ = true;
    const int32_t team = g.team();
    // Space starts the match once the target team is showing.
    if (team == options_.team)
        return KeyS;
    if (team == game::HockeyGame::NoTeam)
        return KeyR;
    // This is the distance forward among the twelve teams: target 2 from team 10 gives (2 - 10 +
    // 12) % 12 = 4, so R; target 10 from team 2 gives 8, so L.
    const int32_t ahead = (options_.team - team + 12) % 12;
    return ahead <= 6 ? KeyR : KeyL;
}

void Simulator::applyKeys(uint8_t keys)
{
    platform::HeadlessWindow& w = window();
    // All six keys are set on every pass, so any key missing from the mask is released.
    for (int i = 0; i < 6; ++i)
        w.setKeyDown(virtualKeys[i], (keys & (1u << i)) != 0);
    lastKeys_ = keys;
}

bool Simulator::step()
{
    if (!application_->isRunning())
        return false;
    // While it chooses the team, the chooser alone has the keys.
    const uint8_t choice = teamChoiceKeys();
    // teamChoiceKeys runs first because it can end choosing when the match screen appears, which
    // lets that same pass take the script's keys.
    applyKeys(choosingTeam_ ? choice : static_cast<uint8_t>(scriptKeys() | extraKeys_));
    application_->pass();
    ++frame_;
    return true;
}

bool Simulator::writeShot(const std::string& path)
{
    platform::HeadlessWindow& w = window();
    // If nothing has been painted yet, or there are fewer than 256 colours to cover every index,
    // no shot is written.
    if (w.paintedPixels.empty() || w.paintedColours.size() < 256)
        return false;
    return pngout::writeIndexedAsRgb(path, w.paintedWidth, w.paintedHeight, w.paintedPixels.data(),
                                     w.paintedColours.data());
}

namespace {

// One-line JSON with nested objects, written field by field.
class JsonLine {
public:
    JsonLine() { out_ += '{'; }
    JsonLine& number(const char* name, int64_t v)
    {
        key(name);
        out_ += std::to_string(v);
        return *this;
    }
    JsonLine& real(const char* name, float v)
    {
        key(name);
        appendFloat(out_, v);
        return *this;
    }
    JsonLine& flag(const char* name, bool v)
    {
        key(name);
        appendBool(out_, v);
        return *this;
    }
    JsonLine& text(const char* name, const std::string& v)
    {
        key(name);
        out_ += '"' + v + '"';
        return *this;
    }
    JsonLine& numbers(const char* name, const std::vector<int32_t>& values)
    {
        key(name);
        out_ += '[';
        for (size_t i = 0; i < values.size(); ++i)
            out_ += (i ? "," : "") + std::to_string(values[i]);
        out_ += ']';
        return *this;
    }
    JsonLine& open(const char* name)
    {
        key(name);
        out_ += '{';
        // The first field inside a new object needs no comma.
        first_ = true;
        return *this;
    }
    JsonLine& close()
    {
        out_ += '}';
        // The next field of the outer object, after a closed one, needs a comma.
        first_ = false;
        return *this;
    }
    // The outer closing brace is added to a copy, so the object itself is left unchanged.
    std::string finish() { return out_ + '}'; }

private:
    void key(const char* name)
    {
        if (!first_)
            out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    std::string out_;
    bool first_ = true;
};

void motion(JsonLine& json, const char* name, const game::GameSnapshot::Motion& m)
{
    // The object is left open so that the caller can add fields before close().
    json.open(name).real("x", m.x).real("y", m.y).number("heading", m.heading).real("speed", m.speed);
}

} // namespace

std::string frameJson(uint32_t frame, const game::GameSnapshot& s, uint8_t keys)
{
    char clock[16];
    // The % 100 keeps each part to two digits so the text fits the buffer: 5 minutes 7 seconds
    // print as "05:07".
    std::snprintf(clock, sizeof clock, "%02d:%02d", s.clockMinutes % 100, s.clockSeconds % 100);
    JsonLine json;
    json.number("frame", frame).text("keys", keysText(keys)).number("screen", s.screen).flag("holding", s.holding);
    json.flag("gameOver", s.gameOverWaiting).number("framesInScreen", s.framesInScreen).number("team", s.team);
    json.number("score", s.score).number("goals", s.goals).number("period", s.period).number("match", s.match);
    json.number("energy", s.energy).number("bonus", s.bonus).text("clock", clock).number("monsters", s.monsters);
    motion(json, "player", s.player);
    json.flag("collided", s.playerCollided).close();
    motion(json, "puck", s.puck);
    json.flag("carried", s.puckCarried).number("cooldown", s.puckCooldown).close();
    json.open("goalie").real("x", s.goalieX).close();
    json.open("bottle").flag("visible", s.bottleVisible).real("x", s.bottleX).real("y", s.bottleY);
    json.number("countdown", s.bottleCountdown).close();
    json.open("flags").flag("goal", s.goal).flag("attackOver", s.attackOver).flag("periodOver", s.periodOver);
    json.flag("matchOver", s.matchOver).flag("faceOffPending", s.faceOffPending).close();
    json.number("tackleFlash", s.tackleFlash).number("playTime", s.matchPlayTime).number("seed", s.seed);
    return json.numbers("effects", s.effects).finish();
}

} // namespace sim
