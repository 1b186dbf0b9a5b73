// The dialogs that need no network: the registration question, the info page
// and the sponsor click. Each runs modally over the main window, takes its
// texts from the localizer when it opens, and presents the main window's
// picture again whenever it is moved.
#pragma once

namespace gfx {
class MainWindow;
}

namespace online {

// True when the player answers yes.
bool askToRegister(gfx::MainWindow& owner);
// Heading as caption, body as text; OK clears both.
void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body);
// Sponsor now stores setting "sponsor" = 1 and opens the sponsor link, but
// does not approve the start; sponsor later approves it.
void offerSponsorClick(gfx::MainWindow& owner, bool& startApproved);

} // namespace online
