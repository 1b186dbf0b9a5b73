// The publisher's servers and the client league's site. Every address the
// program opens or posts to, and every text that names a site, takes its host
// from here.
#pragma once

namespace resources {

// Takes the score registration form posts (plain HTTP, port 80).
inline constexpr char ScoreHost[] = "score.tolvar.example";
// The publisher's web site: user pages, send-game, version and password pages.
inline constexpr char PublisherWebHost[] = "www.tolvar.example";
// Counts the clicks on the game's links and forwards them to their sites.
inline constexpr char PublisherRedirectHost[] = "go.tolvar.example";
// The client league's web site, as the menu and the side bar name it.
inline constexpr char LeagueWebHost[] = "www.rinkcup.example";

} // namespace resources
