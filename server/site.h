// The score server's HTTP side: the game's form post, and the small web site
// the game opens in the browser.
#pragma once

#include "server/judging.h"
#include "server/passwords.h"
#include "server/rate_limit.h"
#include "server/storage.h"

#include <functional>
#include <httplib.h>
#include <map>
#include <string>

namespace server {

struct SiteOptions {
    int gameVersion = 1; // the second line of every score reply
    JudgingRules rules;
    // Where /redirect.asp sends each button; new_user goes to the sign-up page
    // unless set, every other known button to the leaderboard.
    std::map<std::string, std::string> redirects;
    // How the outside world reaches this server, for links in the outbox.
    std::string publicUrl = "http://127.0.0.1:8080";
    // Sign-ups, log-ins, score posts and mails per address and minute; 0: no limit.
    int ratePerMinute = 30;
    Argon2Cost passwordCost = interactiveCost();
    size_t bodyLimit = 64 * 1024;
    std::function<int64_t()> clock; // Unix seconds; the system clock when unset
};

// The score post's result codes; the game reads 0 and 1 as accepted.
enum ScoreReply {
    ScoreAccepted = 0,
    UnknownUser = 2,
    WrongPassword = 3,
    MalformedForm = 4,
    TooManyPosts = 5,
    ServerTrouble = 6,
};

class Site {
public:
    Site(Storage& storage, SiteOptions options);
    // Routes, body cap and error pages on the server.
    void install(httplib::Server& http);

private:
    struct Request;
    void scorePost(const httplib::Request& req, httplib::Response& res);
    void leaderboard(const httplib::Request& req, httplib::Response& res);
    void leaderboardJson(const httplib::Request& req, httplib::Response& res);
    void redirect(const httplib::Request& req, httplib::Response& res);
    void signUpForm(const httplib::Request& req, httplib::Response& res);
    void signUp(const httplib::Request& req, httplib::Response& res);
    void userPage(const httplib::Request& req, httplib::Response& res);
    void logIn(const httplib::Request& req, httplib::Response& res);
    void logOut(const httplib::Request& req, httplib::Response& res);
    void passwordReminderForm(const httplib::Request& req, httplib::Response& res);
    void passwordReminder(const httplib::Request& req, httplib::Response& res);
    void resetForm(const httplib::Request& req, httplib::Response& res);
    void reset(const httplib::Request& req, httplib::Response& res);
    void versionPage(const httplib::Request& req, httplib::Response& res);
    void libraryPage(const httplib::Request& req, httplib::Response& res);
    void sendGame(const httplib::Request& req, httplib::Response& res);

    int64_t now() const;
    bool startSession(int64_t userId, httplib::Response& res);
    bool sameOrigin(const httplib::Request& req) const;

    Storage& storage_;
    SiteOptions options_;
    RateLimiter limiter_;
    PasswordChecker passwords_;
};

// "anna@example.org" is shown as "anna".
std::string publicName(const std::string& email);
// Lower case, without surrounding blanks; empty when not a usable address of at
// most 64 characters in the game's character set.
std::string normalizedEmail(const std::string& utf8);

} // namespace server
