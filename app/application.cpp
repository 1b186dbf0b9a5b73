/*
 * Runs the program's life around one main window and one FrameDriver. startUp opens the settings,
 * builds the window and its side bar, clears the registration record and the best score, loads the
 * stored language and makes the driver. pass then pumps messages, runs one paced frame, presents
 * it, acts on the window's command and opens whatever dialog the driver's flags ask for. shutDown
 * saves the total play time and releases the window. State is shared through AppState and the
 * global settings, localizer and keyboard, which must be detached from the window before it goes.
 * pass and act use window_ and driver_ without checks, so startUp must come first.
 */
#include "app/application.h"

#include "app/app_state.h"
#include "app/keyboard.h"
#include "app/startup_report.h"
#include "gfx/draw_target.h"
#include "online/computer_id.h"
#include "online/links.h"
#include "online/registration.h"
#include "platform/clock.h"
#include "resources/menus.h"
#include "text/localizer.h"
#include "text/settings.h"

namespace app {
namespace {

// One entry of the vertical button bar: the localizer key of its label, the command it posts, and
// the height passed to the bar with it.
struct SideBarButton {
    const char* key;
    uint16_t command;
    int32_t height;
};

// Added in this order by startUp; the heights sum to 50+50+50+49+40+40+49 = 328.
const SideBarButton sideBar[7] = {
    {"[bgrp_gamerules]", CmdInfoGameRules, 50},
    {"[bgrp_compoinfo]", CmdInfoCompoInfo, 50},
    {"[bgrp_comporules]", CmdInfoCompoRules, 50},
    {"[bgrp_reg]", CmdRegister, 49},
    {"[bgrp_tolvarwww]", CmdPublisherLink, 40},
    {"[bgrp_clientwww]", CmdClientLink, 40},
    {"[bgrp_send]", CmdSendGame, 49},
};

// The "language" setting holds the language's number.
constexpr uint32_t languageSetting(text::Language language)
{
    return static_cast<uint32_t>(language);
}

// Stores the choice first, so the next start-up loads it too, then loads the tables for this run.
void switchLanguage(text::Language language)
{
    text::settings().setDword("language", languageSetting(language));
    text::localizer().load(language);
}

// The log-in name field holds at most 64 characters.
constexpr size_t LoginNameLimit = 64;

} // namespace

// Only stores the factory and the dialogs; nothing is built until startUp, so window() and
// driver() must not be used before it.
Application::Application(GameFactory factory, Dialogs& dialogs) : factory_(std::move(factory)), dialogs_(dialogs) {}

// The same teardown as shutDown without saving the play time, so an Application dropped without
// shutDown still detaches the global services.
Application::~Application()
{
    releaseWindow();
    driver_.reset();
}

void Application::releaseWindow()
{
    // With no window it returns at once, so shutDown followed by the destructor releases only
    // once.
    if (!window_)
        return;
    // The services that outlive the window must not keep pointing into it.
    text::localizer().setButtonBar(nullptr);
    text::localizer().attachWindow(nullptr);
    keyboard().attach(nullptr);
    window_.reset();
    gfx::drawTarget = nullptr;
}

void Application::startUp()
{
    AppState& state = appState();
    // Each run starts with music and effects on and the crowd loop not started; main may override
    // the first two after startUp.
    state.musicEnabled = true;
    state.soundEffectsEnabled = true;
    state.ambienceRunning = false;

    text::Settings& settings = text::settings();
    // The settings must be open before the log-in name, the stored play time and the language are
    // read below.
    settings.open(text::settingsKeyPath(ProgramTitle));

    // The window object exists from here on (not yet shown), so its key
    // state can be read: an Enter still held from launching the program must
    // not start anything.
    window_ = std::make_unique<gfx::MainWindow>(ProgramTitle);
    platform::Window* keys = window_->windowHandle();
    // Polls every millisecond until the key is released; start-up waits as long as Enter stays
    // down.
    while (keys->asyncKeyState(platform::KeyEnter) != 0)
        platform::clock().sleep(1);

    // The registration record: the best score keeps its words there. The
    // counter lets go of the record while it is cleared, so clearing cannot
    // look like tampering.
    online::ensureComputerId();
    online::RegistrationRecord& record = online::registrationRecord();
    state.bestScore.bindStorage(nullptr);
    record.clear();
    state.bestScore.bindStorage(record.bestScoreWords);
    record.gameId = online::GameId;
    record.version = 1;
    // A longer stored name is cut to its first 64 characters; without one the field keeps what
    // clear() left.
    if (const char* login = settings.getString("lastLogin"))
        record.userName = std::string(login).substr(0, LoginNameLimit);
    // The best starts at 0 each run, so the first game over with any positive score beats it in
    // pass.
    state.bestScore.set(0);
    state.bestScorePlayTime = 0;

    // Play time of earlier runs; shutDown adds this run's time and writes the sum back under the
    // same name.
    state.storedPlayTime = settings.getDword("time");

    window_->setMenu(resources::MainMenuId);
    window_->setFramebufferSize(FramebufferWidth, FramebufferHeight);
    gfx::ButtonBar& bar = window_->buttonBar();
    bar.setupVertical(442, 2, 120);
    for (const SideBarButton& button : sideBar)
        bar.add(new gfx::BarButton(button.key, button.command), button.height);
    window_->create();
    keyboard().attach(window_->windowHandle());

    // Drawing code reaches the window through this global; releaseWindow clears it again.
    gfx::drawTarget = window_.get();

    text::Localizer& localizer = text::localizer();
    localizer.attachWindow(window_->windowHandle());
    localizer.setButtonBar(&bar);
    // Any other value loads no table: menu and buttons keep their keys.
    uint32_t language = settings.getDword("language");
    if (language <= languageSetting(text::Language::Swedish))
        localizer.load(static_cast<text::Language>(language));

    // Made last, once the window is set up; its constructor already builds the first game and
    // starts the frame clock.
    driver_ = std::make_unique<FrameDriver>(*window_, factory_);
    state.infoHeading = nullptr;
    state.infoBody = nullptr;
}

void Application::pass()
{
    AppState& state = appState();
    window_->pumpMessages();
    driver_->frame();
    window_->present();
    // framesDrawn counts only frames that were drawn, so the report waits for the first on-time
    // frame, and fires once per Application.
    if (!firstPictureShown_ && driver_->framesDrawn > 0) {
        firstPictureShown_ = true;
        reportFirstPicture();
    }
    // act treats any command it does not list, 0 included, as nothing to do.
    act(window_->takeCommand());

    Game& game = driver_->game();
    // gameOverLatched stays set until the next restart, so this test repeats every pass; only a
    // strictly higher score replaces the best, e.g. a best of 5 and a game-over score of 5 ask
    // nothing.
    if (driver_->gameOverLatched && game.score() > state.bestScore.get()) {
        state.bestScore.set(game.score());
        state.bestScorePlayTime = game.matchPlayTime();
        state.bestScoreTeam = game.team();
        driver_->askToRegister = true;
    }
    if (driver_->askToRegister) {
        // A yes becomes the log-in dialog in this same pass, since loginRequested is checked just
        // below.
        if (dialogs_.askToRegister(*window_))
            driver_->loginRequested = true;
        driver_->askToRegister = false;
        afterDialog();
    }
    if (driver_->loginRequested) {
        // Logging in needs a positive best score; without one the request is dropped.
        if (state.bestScore.get() > 0) {
            dialogs_.logIn(*window_);
            afterDialog();
        }
        driver_->loginRequested = false;
    }
    if (driver_->infoRequested) {
        dialogs_.showInfo(*window_, state.infoHeading, state.infoBody);
        driver_->infoRequested = false;
        afterDialog();
    }
    // Read straight from the window, so holding F1 requests a restart on every pass; the driver
    // acts on it at its next frame.
    if (window_->windowHandle()->asyncKeyState(platform::KeyF1) != 0)
        driver_->restartRequested = true;
}

// resync drops the frames missed while the dialog was open and skips the match clock's pause; then
// the game is asked to hold for 3 frames.
void Application::afterDialog()
{
    driver_->resync();
    driver_->game().hold(3);
}

// Looks both texts up now, in the language loaded at this moment; pass opens the page after the
// next frame.
void Application::requestInfo(const char* headingKey, const char* bodyKey)
{
    AppState& state = appState();
    state.infoHeading = text::localizer().lookup(headingKey);
    state.infoBody = text::localizer().lookup(bodyKey);
    driver_->infoRequested = true;
}

void Application::act(uint16_t command)
{
    AppState& state = appState();
    switch (command) {
    case CmdNewGame:
        driver_->restartRequested = true;
        break;
    case CmdInfoGameRules:
        requestInfo("[txt_info_gamerules_head]", "[txt_info_gamerules_body]");
        break;
    case CmdInfoCompoRules:
        requestInfo("[txt_info_comporules_head]", "[txt_info_comporules_body]");
        break;
    case CmdInfoTolvar:
        requestInfo("[txt_info_tolvar_head]", "[txt_info_tolvar_body]");
        break;
    case CmdInfoCompoInfo:
        requestInfo("[txt_info_compoinfo_head]", "[txt_info_compoinfo_body]");
        break;
    case CmdRegister: {
        int32_t screen = driver_->game().screen();
        // Registering is only allowed on the choice screen, before the first frame, or once a game
        // over has latched; otherwise the command does nothing.
        if (screen == ChoiceScreen || screen == NoScreen || driver_->gameOverLatched)
            driver_->loginRequested = true;
        break;
    }
    case CmdSponsorDialog:
        dialogs_.sponsor(*window_);
        // Dialogs opened straight from a command resync the driver but, unlike those opened in
        // pass, do not hold the game.
        driver_->resync();
        break;
    case CmdQuit:
        window_->requestQuit();
        break;
    case CmdEnglish:
        switchLanguage(text::Language::English);
        break;
    case CmdSwedish:
        switchLanguage(text::Language::Swedish);
        break;
    case CmdFinnish:
        switchLanguage(text::Language::Finnish);
        break;
    case CmdStartGame: {
        int32_t team = driver_->game().team();
        // Teams 0 to 11 are real ones; 12 means none chosen, and the command is ignored. Without a
        // stored sponsor value the sponsor dialog is posted, to be taken on a later pass.
        if (team >= 0 && team <= 11) {
            if (text::settings().getDword("sponsor") != 0)
                state.startApproved = true;
            else
                window_->postCommand(CmdSponsorDialog);
        }
        break;
    }
    case CmdClientLink:
        online::openInBrowser(online::redirectLink(online::LeagueButton), window_->windowHandle());
        break;
    case CmdPublisherLink:
        online::openInBrowser(online::redirectLink(online::PublisherButton), window_->windowHandle());
        break;
    case CmdSendGame:
        dialogs_.sendGame(*window_);
        driver_->resync();
        break;
    case CmdMusicOn:
        state.musicEnabled = true;
        break;
    case CmdMusicOff:
        state.musicEnabled = false;
        break;
    case CmdSoundOn:
        state.soundEffectsEnabled = true;
        break;
    case CmdSoundOff:
        state.soundEffectsEnabled = false;
        break;
    default:
        break; // 0: none
    }
}

// Writes earlier runs plus this run's play time before releasing the window.
void Application::shutDown()
{
    AppState& state = appState();
    text::settings().setDword("time", state.storedPlayTime + state.runPlayTime);
    releaseWindow();
    driver_.reset();
}

void Application::run()
{
    startUp();
    // Passes continue while the window exists and has not begun quitting; CmdQuit asks it to quit
    // through requestQuit.
    while (isRunning())
        pass();
    shutDown();
}

} // namespace app
