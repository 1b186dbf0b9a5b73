// The registration question, the log-in and registration dialog, the info
// page, the sponsor click and the send-game dialog. Each runs modally over the main window, takes its
// texts from the localizer when it opens, and presents the main window's
// picture again whenever it is moved.
#pragma once

#include <cstdint>
#include <functional>

namespace gfx {
class CheckedCounter;
class MainWindow;
} // namespace gfx

namespace online {

// True when the player answers yes.
bool askToRegister(gfx::MainWindow& owner);
// Heading as caption, body as text; OK clears both.
void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body);
// Sponsor now stores setting "sponsor" = 1 and opens the sponsor link, but
// does not approve the start; sponsor later approves it.
void offerSponsorClick(gfx::MainWindow& owner, bool& startApproved);

// The best score of this run as the log-in dialog registers it.
struct ScoreToRegister {
    gfx::CheckedCounter& bestScore;
    uint32_t bestPlayTime = 0; // ms, of the game that set it
    int32_t bestTeam = 0;
    uint32_t totalPlayTime = 0; // ms, earlier runs and this one
    // An accepted score is spent: the current game's score starts again at 0.
    std::function<void()> resetGameScore;
};

// Sends the user name, password and best score to the score server; on
// acceptance resets the scores, stores setting "lastLogin" and offers the
// user's page. Failures that the user can mend open the page that helps.
void logIn(gfx::MainWindow& owner, const ScoreToRegister& score);
// Asks the publisher's server, through the browser, to mail the game to a
// friend; the sender is the log-in name unless changed.
void sendGame(gfx::MainWindow& owner);

} // namespace online
