/*
 * Serves the site on a cpp-httplib server. install routes each path to a Site handler, which
 * builds its reply in place. Pages are HTML in the language chosen per request. The game's score
 * post gets a plain-text code and version, and the boards are also available as JSON. Lasting
 * state lives in Storage. The handlers share the rate limiter, the password checker and the
 * options. A session is a random token kept in a cookie, and only the token's hash is stored. Site
 * must be constructed, then installed, before the server starts.
 */
#include "server/site.h"

#include "platform/cp1252.h"
#include "resources/teams.h"
#include "server/html.h"
#include "server/texts.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace server {
namespace {

// Rows fetched per board; the HTML page cuts each team's list to TeamBoardLength.
constexpr int BoardLength = 20;
constexpr int TeamBoardLength = 5;
constexpr int UserScoreLimit = 100;
// Thirty days, that is 2592000 seconds, used both for the stored session expiry and for the
// cookie's Max-Age.
constexpr int64_t SessionSeconds = 30 * 24 * 3600;
// A reset link is valid for one hour after it is mailed.
constexpr int64_t ResetSeconds = 3600;
constexpr char SessionCookie[] = "pv_session";
constexpr char LanguageCookie[] = "lang";

// Splits the header on ';' and trims leading blanks. The first item whose name matches wins, and
// its value is returned undecoded. For example, "a=1; pv_session=xyz" gives "xyz" for pv_session.
// The result is empty when the cookie is absent.
std::string cookie(const httplib::Request& req, const std::string& name)
{
    std::string header = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find(';', at);
        if (end == std::string::npos)
            end = header.size();
        std::string item = header.substr(at, end - at);
        item.erase(0, item.find_first_not_of(' '));
        size_t equals = item.find('=');
        if (equals != std::string::npos && item.substr(0, equals) == name)
            return item.substr(equals + 1);
        at = end + 1;
    }
    return {};
}

// A valid lang parameter comes first and is also saved in a cookie for 31536000 seconds, one year.
// Next comes that cookie, and last the Accept-Language header.
Language languageOf(const httplib::Request& req, httplib::Response& res)
{
    Language language;
    if (req.has_param("lang") && languageFromCode(req.get_param_value("lang"), language)) {
        res.set_header("Set-Cookie", std::string(LanguageCookie) + "=" + languageCode(language) +
                                         "; Path=/; Max-Age=31536000; SameSite=Lax");
        return language;
    }
    if (languageFromCode(cookie(req, LanguageCookie), language))
        return language;
    return languageFromAcceptHeader(req.get_header_value("Accept-Language"));
}

// Formats the time as a UTC date, such as 1970-01-01 for 0; the 16-byte buffer holds those ten
// characters and the NUL.
std::string date(int64_t unixSeconds)
{
    std::time_t at = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&at, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The club's name without its home town, in UTF-8.
std::string teamName(int64_t team)
{
    // Out-of-range teams and missing texts show as "?". Otherwise the text is cut at its first
    // comma, so "Club, Town" becomes "Club".
    const char* text = team >= 0 && team < resources::TeamCount ? resources::teamText(static_cast<int>(team)) : nullptr;
    if (!text)
        return "?";
    std::string name = text;
    return platform::utf8FromCp1252(name.substr(0, name.find(',')));
}

// Wraps every page in the same frame: navigation, a language switcher and a title. The switcher's
// links are relative "?lang=" queries, so they reload the current path in the other language. The
// headers forbid caching and sniffing and limit content to the site's own origin plus inline
// styles.
void sendPage(httplib::Response& res, Language lang, const std::string& title, const std::string& body,
              int status = 200)
{
    auto t = [lang](const char* key) { return escapeHtml(text(lang, key)); };
    std::string switcher;
    for (Language other : {Language::Finnish, Language::English, Language::Swedish}) {
        switcher += other == lang
                        ? "<strong>" + escapeHtml(text(other, "language_name")) + "</strong> "
                        : "<a href=\"?lang=" + std::string(languageCode(other)) + "\" hreflang=\"" +
                              languageCode(other) + "\">" + escapeHtml(text(other, "language_name")) + "</a> ";
    }
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + std::string(languageCode(lang)) +
                       "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
                       "<title>" +
                       escapeHtml(title) + " – " + t("site_title") +
                       "</title><style>body{font-family:sans-serif;max-width:50em;margin:auto;padding:1em}"
                       "table{border-collapse:collapse}td,th{padding:.2em .8em;text-align:left}"
                       "td.n{text-align:right}nav a{margin-right:1em}.error{color:#b00}</style></head><body>"
                       "<nav><a href=\"/\">" +
                       t("nav_board") + "</a><a href=\"/signup\">" + t("nav_signup") +
                       "</a><a href=\"/user/default.asp\">" + t("nav_user") + "</a><span id=\"languages\">" + switcher +
                       "</span></nav><main><h1>" + escapeHtml(title) + "</h1>" + body + "</main></body></html>\n";
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'");
    res.set_content(html, "text/html; charset=utf-8");
}

void sendMessage(httplib::Response& res, Language lang, const char* titleKey, const std::string& message,
                 int status = 200)
{
    // The message is escaped, so callers may pass any text.
    sendPage(res, lang, text(lang, titleKey), "<p id=\"message\">" + escapeHtml(message) + "</p>", status);
}

// Ranks are 1-based in the order Storage returned, so tied scores still get different ranks.
// Players show only the part of their address before '@'.
std::string boardTable(Language lang, const std::vector<BoardEntry>& entries, const std::string& id)
{
    if (entries.empty())
        return "<p id=\"" + id + "\">" + escapeHtml(text(lang, "no_scores")) + "</p>";
    auto t = [lang](const char* key) { return escapeHtml(text(lang, key)); };
    std::string html = "<table id=\"" + id + "\"><tr><th>" + t("col_rank") + "</th><th>" + t("col_player") +
                       "</th><th>" + t("col_score") + "</th><th>" + t("col_date") + "</th></tr>";
    int rank = 0;
    for (const BoardEntry& e : entries) {
        html += "<tr><td class=\"n\">" + std::to_string(++rank) + "</td><td class=\"player\">" +
                escapeHtml(publicName(e.email)) + "</td><td class=\"n score\">" + std::to_string(e.score) +
                "</td><td>" + date(e.at) + "</td></tr>";
    }
    return html + "</table>";
}

std::string boardJson(const std::vector<BoardEntry>& entries)
{
    std::string json = "[";
    int rank = 0;
    for (const BoardEntry& e : entries) {
        // A comma goes before every entry except the first, which is why rank is counted after
        // use.
        json += std::string(rank ? "," : "") + "{\"rank\":" + std::to_string(rank + 1) +
                ",\"player\":" + jsonString(publicName(e.email)) + ",\"score\":" + std::to_string(e.score) +
                ",\"date\":" + jsonString(date(e.at)) + "}";
        ++rank;
    }
    return json + "]";
}

// Label and value are escaped. Name and type are placed in the markup as given, and every caller
// passes literals for them.
std::string formField(const std::string& label, const std::string& name, const std::string& type,
                      const std::string& value = {})
{
    return "<p><label>" + escapeHtml(label) + "<br><input name=\"" + name + "\" type=\"" + type + "\" value=\"" +
           escapeHtml(value) + "\" maxlength=\"64\" required></label></p>";
}

// The password's length as the game counts it: its Windows-1252 bytes. A
// password the game cannot type is refused.
bool usablePassword(const std::string& password)
{
    // The length is counted in Windows-1252 bytes, so 6 to 16 typed characters. The round trip
    // refuses any character Windows-1252 lacks, because the conversion could not give it back
    // unchanged.
    std::string typed = platform::cp1252FromUtf8(password);
    return typed.size() >= 6 && typed.size() <= 16 && platform::utf8FromCp1252(typed) == password;
}

} // namespace

// An address with no '@' is returned whole.
std::string publicName(const std::string& email)
{
    return email.substr(0, email.find('@'));
}

std::string normalizedEmail(const std::string& utf8)
{
    std::string email = utf8;
    email.erase(0, email.find_first_not_of(" \t"));
    email.erase(email.find_last_not_of(" \t") + 1);
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : c; });
    size_t at = email.find('@');
    if (email.empty() || platform::cp1252FromUtf8(email).size() > 64 || at == 0 || at == std::string::npos ||
        email.find('@', at + 1) != std::string::npos || email.find('.', at) == std::string::npos || email.back() == '.')
        return {};
    // Letters, digits and the few signs addresses use; nothing that could
    // break the game's links or a page.
    for (unsigned char c : email) {
        // Bytes from 0x80 up pass here as parts of UTF-8 characters; the round trip below refuses
        // any Windows-1252 cannot hold.
        bool plain =
            std::isalnum(c) || c >= 0x80 || std::string("@._+-").find(static_cast<char>(c)) != std::string::npos;
        if (!plain)
            return {};
    }
    if (platform::utf8FromCp1252(platform::cp1252FromUtf8(email)) != email)
        return {};
    return email;
}

// limiter_ reads options_, so options_ must be declared before limiter_ for it to be initialized
// first.
Site::Site(Storage& storage, SiteOptions options)
    : storage_(storage), options_(std::move(options)), limiter_(options_.ratePerMinute)
{
}

int64_t Site::now() const
{
    // A clock in the options replaces the system clock, returning seconds since the epoch.
    if (options_.clock)
        return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Site::install(httplib::Server& http)
{
    http.set_payload_max_length(options_.bodyLimit);
    // A reply leaves in pieces; waiting for the client's ACK between them
    // costs a kept-alive connection 40 ms a page.
    http.set_tcp_nodelay(true);
    // Turns a member handler into the callable httplib expects, bound to this Site, so the Site
    // must outlive the server.
    auto route = [this](void (Site::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) { (this->*handler)(req, res); };
    };
    http.Post("/r0005.asp", route(&Site::scorePost));
    http.Get("/", route(&Site::leaderboard));
    http.Get("/api/leaderboard", route(&Site::leaderboardJson));
    http.Get("/redirect.asp", route(&Site::redirect));
    http.Get("/signup", route(&Site::signUpForm));
    http.Post("/signup", route(&Site::signUp));
    http.Get("/user/default.asp", route(&Site::userPage));
    http.Post("/login", route(&Site::logIn));
    http.Post("/logout", route(&Site::logOut));
    http.Get("/getpass.asp", route(&Site::passwordReminderForm));
    http.Post("/getpass.asp", route(&Site::passwordReminder));
    http.Get("/reset", route(&Site::resetForm));
    http.Post("/reset", route(&Site::reset));
    http.Get("/version.asp", route(&Site::versionPage));
    http.Get("/dll/", route(&Site::libraryPage));
    http.Get("/sendgamefromgame.asp", route(&Site::sendGame));
    // Fills in a page only when a handler set an error status with an empty body. The text key
    // follows the status, and anything besides 404 and 429 is shown as a bad request. Only the
    // body is copied from the temporary response, so the handler's status and headers stay.
    http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty())
            return;
        httplib::Response page;
        Language lang = languageFromAcceptHeader(req.get_header_value("Accept-Language"));
        const char* key = res.status == 404 ? "not_found" : res.status == 429 ? "too_many" : "bad_request";
        sendMessage(page, lang, key, text(lang, key), res.status);
        res.set_content(page.body, "text/html; charset=utf-8");
    });
}

bool Site::sameOrigin(const httplib::Request& req) const
{
    // Browsers name the page a form came from; a form on another site may
    // not sign anybody up or in here.
    std::string origin = req.get_header_value("Origin");
    // A request without Origin passes; an Origin of "null", as sent from sandboxed or opaque
    // contexts, is refused.
    if (origin.empty() || origin == "null")
        return origin.empty();
    std::string host = req.get_header_value("Host");
    return origin == "http://" + host || origin == "https://" + host;
}

void Site::scorePost(const httplib::Request& req, httplib::Response& res)
{
    // The game reads two lines: the reply code, then the current game version.
    auto reply = [&](ScoreReply code, int status = 200) {
        res.status = status;
        res.set_content(std::to_string(code) + "\n" + std::to_string(options_.gameVersion), "text/plain");
    };
    // Limited before parsing, so even malformed posts use up the address's budget.
    if (!limiter_.allow("post", req.remote_addr))
        return reply(TooManyPosts, 429);
    std::string problem;
    std::optional<ScorePost> post = parseScoreForm(req.body, problem);
    if (!post)
        return reply(MalformedForm, 400);
    User user;
    // The game sends Windows-1252 bytes. Name and password are converted to UTF-8 first, matching
    // the form in which sign-up stored the address and hashed the password.
    std::string email = normalizedEmail(platform::utf8FromCp1252(post->userName));
    Found found = email.empty() ? Found::No : storage_.findUser(email, user);
    if (found == Found::Failed)
        return reply(ServerTrouble, 500);
    // An unknown user and a wrong password get status 200 and their own codes, as the game
    // expects.
    if (found == Found::No)
        return reply(UnknownUser);
    if (!passwords_.check(user.id, user.passwordHash, platform::utf8FromCp1252(post->password)))
        return reply(WrongPassword);
    // The verdict of judgeScore is stored with the score rather than refusing it, so the user page
    // can show why a score was not counted.
    ScoreEntry entry{*post, user.id, judgeScore(*post, options_.rules), req.remote_addr, now()};
    if (!storage_.addScore(entry))
        return reply(ServerTrouble, 500);
    reply(ScoreAccepted);
}

namespace {

// All time, this week, then the twelve clubs.
std::vector<std::string> pageBoards(int64_t now)
{
    // The index layout that both board handlers rely on: 0 is all time, 1 is this week, and each
    // team t is at t + 2.
    std::vector<std::string> names = {allTimeBoard(), weekBoard(now)};
    for (int team = 0; team < resources::TeamCount; ++team)
        names.push_back(teamBoard(team));
    return names;
}

} // namespace

void Site::leaderboard(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    auto t = [lang](const char* key) { return escapeHtml(text(lang, key)); };
    std::vector<std::vector<BoardEntry>> lists = storage_.boards(pageBoards(now()), BoardLength);
    std::string body = "<h2>" + t("board_all") + "</h2>" + boardTable(lang, lists[0], "all-time") + "<h2>" +
                       t("board_week") + "</h2>" + boardTable(lang, lists[1], "this-week") + "<h2>" + t("board_teams") +
                       "</h2>";
    for (int team = 0; team < resources::TeamCount; ++team) {
        std::vector<BoardEntry>& list = lists[static_cast<size_t>(team) + 2];
        // Only shortens the list: a team with fewer than five entries keeps them all.
        list.resize(std::min<size_t>(list.size(), TeamBoardLength));
        body += "<h3>" + escapeHtml(teamName(team)) + "</h3>" + boardTable(lang, list, "team-" + std::to_string(team));
    }
    sendPage(res, lang, text(lang, "nav_board"), body);
}

void Site::leaderboardJson(const httplib::Request& req, httplib::Response& res)
{
    int limit = BoardLength;
    if (req.has_param("limit"))
        limit = static_cast<int>(std::clamp<int64_t>(asInteger(req.get_param_value("limit")), 1, 100));
    std::vector<std::vector<BoardEntry>> lists = storage_.boards(pageBoards(now()), limit);
    std::string json = "{\"allTime\":" + boardJson(lists[0]) + ",\"thisWeek\":" + boardJson(lists[1]) + ",\"teams\":[";
    for (int team = 0; team < resources::TeamCount; ++team) {
        json += std::string(team ? "," : "") + "{\"team\":" + std::to_string(team) +
                ",\"name\":" + jsonString(teamName(team)) +
                ",\"scores\":" + boardJson(lists[static_cast<size_t>(team) + 2]) + "}";
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content(json + "]}", "application/json");
}

void Site::redirect(const httplib::Request& req, httplib::Response& res)
{
    std::string button = req.get_param_value("button");
    auto configured = options_.redirects.find(button);
    std::string target;
    // A configured target overrides the built-in ones.
    if (configured != options_.redirects.end())
        target = configured->second;
    else if (button == "new_user")
        target = "/signup";
    else if (button == "tolvar" || button == "rinkcup" || button == "sponsra")
        target = "/";
    if (target.empty()) {
        // An unknown button gets a 404 with an empty body, which the error handler turns into a
        // page.
        res.status = 404;
        return;
    }
    // The click is counted before redirecting; if the count cannot be stored, nobody is
    // redirected.
    if (!storage_.countClick(button)) {
        res.status = 500;
        return;
    }
    res.set_redirect(target, 302);
}

void Site::signUpForm(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    std::string body = "<p>" + escapeHtml(text(lang, "signup_intro")) +
                       "</p><form id=\"signup\" method=\"post\" action=\"/signup\">" +
                       formField(text(lang, "field_email"), "email", "email", req.get_param_value("email")) +
                       formField(text(lang, "field_password"), "password", "password") +
                       formField(text(lang, "field_repeat"), "repeat", "password") + "<p><button type=\"submit\">" +
                       escapeHtml(text(lang, "signup_button")) + "</button></p></form>";
    sendPage(res, lang, text(lang, "signup_head"), body);
}

void Site::signUp(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    // Origin and rate are checked before any input is read, and only then do the field checks run,
    // in order.
    if (!sameOrigin(req))
        return sendMessage(res, lang, "signup_head", text(lang, "bad_request"), 403);
    if (!limiter_.allow("signup", req.remote_addr))
        return sendMessage(res, lang, "signup_head", text(lang, "too_many"), 429);
    std::string email = normalizedEmail(req.get_param_value("email"));
    std::string password = req.get_param_value("password");
    const char* problem = nullptr;
    if (email.empty())
        problem = "signup_bad_email";
    else if (!usablePassword(password))
        problem = "signup_bad_password";
    else if (password != req.get_param_value("repeat"))
        problem = "signup_mismatch";
    int64_t id = 0;
    if (!problem) {
        std::string hash = hashPassword(password, options_.passwordCost);
        // A failed hash counts as a storage failure, and Found::No from createUser means the
        // address is taken.
        Found made = hash.empty() ? Found::Failed : storage_.createUser(email, hash, now(), id);
        if (made == Found::Failed)
            return sendMessage(res, lang, "signup_head", text(lang, "server_error"), 500);
        if (made == Found::No)
            problem = "signup_taken";
    }
    if (problem) {
        // The form comes back with the address as it was typed, not normalized, and with both
        // password fields empty.
        std::string body = "<p class=\"error\" id=\"problem\">" + escapeHtml(text(lang, problem)) + "</p>" +
                           "<form id=\"signup\" method=\"post\" action=\"/signup\">" +
                           formField(text(lang, "field_email"), "email", "email", req.get_param_value("email")) +
                           formField(text(lang, "field_password"), "password", "password") +
                           formField(text(lang, "field_repeat"), "repeat", "password") + "<p><button type=\"submit\">" +
                           escapeHtml(text(lang, "signup_button")) + "</button></p></form>";
        return sendPage(res, lang, text(lang, "signup_head"), body, 400);
    }
    startSession(id, res);
    std::string body = "<p id=\"welcome\">" + escapeHtml(text(lang, "signup_done")) + "</p><p id=\"email\">" +
                       escapeHtml(email) + "</p><p><a href=\"/user/default.asp\">" +
                       escapeHtml(text(lang, "nav_user")) + "</a></p>";
    sendPage(res, lang, text(lang, "signup_head"), body);
}

bool Site::startSession(int64_t userId, httplib::Response& res)
{
    // The raw token leaves only in the cookie, and the database keeps its hash. A session that
    // cannot be stored sets no cookie.
    std::string token = randomToken();
    if (!storage_.createSession(tokenHash(token), userId, now() + SessionSeconds))
        return false;
    res.set_header("Set-Cookie", std::string(SessionCookie) + "=" + token + "; Path=/; Max-Age=" +
                                     std::to_string(SessionSeconds) + "; HttpOnly; SameSite=Lax");
    return true;
}

void Site::userPage(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    auto t = [lang](const char* key) { return escapeHtml(text(lang, key)); };
    // The game's own link logs in through the query string. It is checked like the login form, and
    // the answer is a redirect either way.
    if (req.has_param("loginname") || req.has_param("loginpassword")) {
        // The game's link carries the password; trade it for a session at
        // once, so that it leaves the address bar and the history.
        if (!limiter_.allow("login", req.remote_addr))
            return sendMessage(res, lang, "login_head", text(lang, "too_many"), 429);
        std::string name = req.get_param_value("loginname");
        // A '+' in an address arrives as a blank when the link left it unescaped.
        std::replace(name.begin(), name.end(), ' ', '+');
        User user;
        std::string email = normalizedEmail(name);
        bool known = !email.empty() && storage_.findUser(email, user) == Found::Yes;
        if (known && passwords_.check(user.id, user.passwordHash, req.get_param_value("loginpassword")) &&
            startSession(user.id, res)) {
            res.set_redirect("/user/default.asp", 303);
            return;
        }
        // The same failure redirect serves an unknown address and a wrong password.
        res.status = 303;
        res.set_header("Location", "/user/default.asp?failed=1");
        return;
    }
    int64_t userId = 0;
    std::string token = cookie(req, SessionCookie);
    User user;
    // The token is looked up by its hash at the current time. Both the session and its user must
    // be found before any scores are shown.
    if (token.empty() || storage_.sessionUser(tokenHash(token), now(), userId) != Found::Yes ||
        storage_.userById(userId, user) != Found::Yes) {
        std::string body = (req.has_param("failed") ? "<p class=\"error\" id=\"problem\">" + t("login_failed") + "</p>"
                                                    : std::string()) +
                           "<form id=\"login\" method=\"post\" action=\"/login\">" +
                           formField(text(lang, "field_email"), "email", "email") +
                           formField(text(lang, "field_password"), "password", "password") +
                           "<p><button type=\"submit\">" + t("login_button") +
                           "</button></p></form><p><a href=\"/getpass.asp\">" + t("forgot_password") + "</a></p>";
        return sendPage(res, lang, text(lang, "login_head"), body);
    }
    std::vector<UserScore> scores = storage_.userScores(user.id, UserScoreLimit);
    std::string body = "<p id=\"email\">" + escapeHtml(user.email) + "</p>";
    if (scores.empty()) {
        body += "<p id=\"scores\">" + t("user_no_scores") + "</p>";
    } else {
        body += "<table id=\"scores\"><tr><th>" + t("col_score") + "</th><th>" + t("col_team") + "</th><th>" +
                t("col_date") + "</th><th>" + t("col_status") + "</th></tr>";
        for (const UserScore& s : scores) {
            // A nonzero flags value means the score was judged out, and the page lists the names
            // of the verdicts.
            std::string status =
                s.flags ? t("status_not_counted") + " (" + verdictNames(s.flags) + ")" : t("status_counted");
            body += "<tr><td class=\"n score\">" + std::to_string(s.score) + "</td><td>" +
                    escapeHtml(teamName(s.team)) + "</td><td>" + date(s.at) + "</td><td>" + status + "</td></tr>";
        }
        body += "</table>";
    }
    body += "<form method=\"post\" action=\"/logout\"><button type=\"submit\">" + t("nav_logout") + "</button></form>";
    sendPage(res, lang, text(lang, "user_head"), body);
}

void Site::logIn(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    if (!sameOrigin(req))
        return sendMessage(res, lang, "login_head", text(lang, "bad_request"), 403);
    if (!limiter_.allow("login", req.remote_addr))
        return sendMessage(res, lang, "login_head", text(lang, "too_many"), 429);
    User user;
    std::string email = normalizedEmail(req.get_param_value("email"));
    bool known = !email.empty() && storage_.findUser(email, user) == Found::Yes;
    // Sets a session cookie and sends the browser to the user page, or redirects with failed=1,
    // which the user page shows as an error.
    if (known && passwords_.check(user.id, user.passwordHash, req.get_param_value("password")) &&
        startSession(user.id, res)) {
        res.set_redirect("/user/default.asp", 303);
        return;
    }
    res.status = 303;
    res.set_header("Location", "/user/default.asp?failed=1");
}

void Site::logOut(const httplib::Request& req, httplib::Response& res)
{
    if (!sameOrigin(req)) {
        res.status = 403;
        return;
    }
    std::string token = cookie(req, SessionCookie);
    // The stored session goes only when a cookie is present, but the cookie is cleared with
    // Max-Age=0 either way.
    if (!token.empty())
        storage_.deleteSession(tokenHash(token));
    res.set_header("Set-Cookie", std::string(SessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
    res.set_redirect("/", 303);
}

void Site::passwordReminderForm(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    std::string body = "<p>" + escapeHtml(text(lang, "getpass_intro")) +
                       "</p><form id=\"getpass\" method=\"post\" action=\"/getpass.asp\">" +
                       formField(text(lang, "field_email"), "mail", "email", req.get_param_value("mail")) +
                       "<p><button type=\"submit\">" + escapeHtml(text(lang, "getpass_button")) +
                       "</button></p></form>";
    sendPage(res, lang, text(lang, "getpass_head"), body);
}

void Site::passwordReminder(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    if (!sameOrigin(req))
        return sendMessage(res, lang, "getpass_head", text(lang, "bad_request"), 403);
    if (!limiter_.allow("mail", req.remote_addr))
        return sendMessage(res, lang, "getpass_head", text(lang, "too_many"), 429);
    User user;
    std::string email = normalizedEmail(req.get_param_value("mail"));
    if (!email.empty() && storage_.findUser(email, user) == Found::Yes) {
        std::string token = randomToken();
        // The link carries the raw token; the stored reset keeps only its hash and expires after
        // ResetSeconds.
        std::string link = options_.publicUrl + "/reset?token=" + token;
        // Both the reset and the mail must be stored; either failing gives a server error page.
        // The mail is in the requester's language.
        if (!storage_.createPasswordReset(tokenHash(token), user.id, now() + ResetSeconds) ||
            !storage_.addToOutbox("password-reset", user.email, text(lang, "mail_reset_subject"),
                                  text(lang, "mail_reset_body") + "\n" + link + "\n", now()))
            return sendMessage(res, lang, "getpass_head", text(lang, "server_error"), 500);
    }
    // The same answer for an unknown address, so the page tells nobody who plays.
    sendMessage(res, lang, "getpass_head", text(lang, "getpass_sent"));
}

void Site::resetForm(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    // The token from the link is escaped into a hidden field so the post can carry it back.
    std::string body = "<form id=\"reset\" method=\"post\" action=\"/reset\"><input type=\"hidden\" name=\"token\" "
                       "value=\"" +
                       escapeHtml(req.get_param_value("token")) + "\">" +
                       formField(text(lang, "field_new_password"), "password", "password") +
                       formField(text(lang, "field_repeat"), "repeat", "password") + "<p><button type=\"submit\">" +
                       escapeHtml(text(lang, "reset_button")) + "</button></p></form>";
    sendPage(res, lang, text(lang, "reset_head"), body);
}

void Site::reset(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    if (!sameOrigin(req))
        return sendMessage(res, lang, "reset_head", text(lang, "bad_request"), 403);
    // Shares the login budget, so guessing tokens and guessing passwords draw on the same
    // allowance.
    if (!limiter_.allow("login", req.remote_addr))
        return sendMessage(res, lang, "reset_head", text(lang, "too_many"), 429);
    // The new password is checked before the token is taken, so a typo does not use up a valid
    // link.
    std::string password = req.get_param_value("password");
    if (!usablePassword(password))
        return sendMessage(res, lang, "reset_head", text(lang, "signup_bad_password"), 400);
    if (password != req.get_param_value("repeat"))
        return sendMessage(res, lang, "reset_head", text(lang, "signup_mismatch"), 400);
    int64_t userId = 0;
    Found found = storage_.takePasswordReset(tokenHash(req.get_param_value("token")), now(), userId);
    if (found == Found::No)
        return sendMessage(res, lang, "reset_head", text(lang, "reset_invalid"), 400);
    // Found::Failed from storage leaves the hash empty, which leads to the server error page.
    std::string hash = found == Found::Yes ? hashPassword(password, options_.passwordCost) : std::string();
    if (hash.empty() || !storage_.setPasswordHash(userId, hash))
        return sendMessage(res, lang, "reset_head", text(lang, "server_error"), 500);
    sendMessage(res, lang, "reset_head", text(lang, "reset_done"));
}

void Site::versionPage(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    // The game puts the version it was told into the gameid field.
    int64_t offered = asInteger(req.get_param_value("gameid"));
    std::string body = "<p>" + escapeHtml(text(lang, "version_body")) + " <strong id=\"offered\">" +
                       std::to_string(offered) + "</strong></p><p>" + escapeHtml(text(lang, "version_current")) +
                       " <strong id=\"current\">" + std::to_string(options_.gameVersion) + "</strong></p>";
    sendPage(res, lang, text(lang, "version_head"), body);
}

void Site::libraryPage(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    sendMessage(res, lang, "dll_head", text(lang, "dll_body"));
}

void Site::sendGame(const httplib::Request& req, httplib::Response& res)
{
    Language lang = languageOf(req, res);
    std::string from = normalizedEmail(req.get_param_value("from"));
    std::string to = normalizedEmail(req.get_param_value("to"));
    // Both addresses are checked before the rate limit, so a malformed request costs no budget.
    if (from.empty() || to.empty())
        return sendMessage(res, lang, "sendgame_head", text(lang, "sendgame_bad"), 400);
    if (!limiter_.allow("mail", req.remote_addr))
        return sendMessage(res, lang, "sendgame_head", text(lang, "too_many"), 429);
    // The mail goes to the recipient, with the sender's address placed at the start of its body.
    if (!storage_.addToOutbox("send-game", to, text(lang, "mail_sendgame_subject"),
                              from + " " + text(lang, "mail_sendgame_body") + "\n" + options_.publicUrl + "/\n", now()))
        return sendMessage(res, lang, "sendgame_head", text(lang, "server_error"), 500);
    sendMessage(res, lang, "sendgame_head", text(lang, "sendgame_done") + " " + to);
}

} // namespace server
