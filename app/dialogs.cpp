/*
 * Implements the dialogs the main loop opens. OnlineDialogs hands each call to the online layer,
 * giving log-in the best score, its play time and team, the play time of all runs, and a callback
 * that resets the current game's score. MessageBoxDialogs shows info pages in the platform's
 * message box and answers nothing else.
 */
#include "app/dialogs.h"

#include "app/app_state.h"
#include "online/dialogs.h"
#include "platform/window.h"

namespace app {

bool OnlineDialogs::askToRegister(gfx::MainWindow& owner)
{
    return online::askToRegister(owner);
}

void OnlineDialogs::logIn(gfx::MainWindow& owner)
{
    AppState& state = appState();
    // Without a currentGame callback the reset does nothing.
    Game* game = currentGame ? currentGame() : nullptr;
    online::logIn(owner, {state.bestScore, state.bestScorePlayTime, state.bestScoreTeam,
                          state.storedPlayTime + state.runPlayTime, [game] {
                              if (game)
                                  game->resetScore();
                          }});
}

void OnlineDialogs::sendGame(gfx::MainWindow& owner)
{
    online::sendGame(owner);
}

void OnlineDialogs::showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body)
{
    online::showInfo(owner, heading, body);
}

void OnlineDialogs::sponsor(gfx::MainWindow& owner)
{
    online::offerSponsorClick(owner, appState().startApproved);
}

void MessageBoxDialogs::showInfo(gfx::MainWindow&, const char*& heading, const char*& body)
{
    // Null texts show as empty; both are then cleared, as a closed page must leave them.
    platform::showMessageBox(body ? body : "", heading ? heading : "");
    heading = nullptr;
    body = nullptr;
}

} // namespace app
