/*
 * Drives a TestSite over HTTP end to end and checks both the replies and what reaches
 * site.storage. It covers score posts in the game's form at /r0005.asp, sign-up, login, the
 * leaderboard pages and JSON, language choice, redirects, password reset and hostile input. Each
 * test builds its own site from testSiteOptions, possibly changed, and first asserts that
 * site.failure is empty. Form posts to the web pages go through post(), which adds the site's own
 * Origin header, while the game's score posts are sent without one. One test drives RateLimiter
 * directly with a fixed clock.
 */
#include "game_form.h"
#include "server/judging.h"
#include "test_site.h"

#include <gtest/gtest.h>

namespace {

using server_test::GameForm;
using server_test::TestSite;

// Sends a form as a browser would from the site's own pages, with Origin set to site.origin(); the
// sign-up test shows that a foreign Origin gets 403.
httplib::Result post(const TestSite& site, const std::string& path, const std::string& body,
                     const std::string& type = "application/x-www-form-urlencoded")
{
    return site.client().Post(path.c_str(), {{"Origin", site.origin()}}, body, type.c_str());
}

TEST(ScorePostTest, RepliesAsTheGameReadsAndKeepsTheVerdict)
{
    server::SiteOptions options = server_test::testSiteOptions();
    // With game version 3 configured, every reply's second line reads 3 here instead of the 1 seen
    // in the tests that keep the default options.
    options.gameVersion = 3;
    // Only the listed build is accepted; the 'unknown build' case sets crc to 1, which is not in
    // this list, and expects UnknownBuild.
    options.rules.acceptedBuilds = {{3395655888u, 3}};
    TestSite site(options);
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // This is the account whose scores are read back as user id 1 below.
    ASSERT_TRUE(site.signUp("anna@example.org", "secret1"));

    // Each case changes one field of a default GameForm, then gives the full reply expected and,
    // when the score is kept, the flags it must carry.
    struct Case {
        const char* what;
        void (*change)(GameForm&);
        const char* reply;
        uint32_t flags;
    };
    // Scores the server flags still get '0', so the game sees an accepted score while the flag
    // stays in storage. A wrong password gets '3' and an unknown user '2', and neither is counted
    // as stored. An address in capitals still matches the account.
    const Case cases[] = {
        {"clean", [](GameForm&) {}, "0\n3", 0},
        {"tamper flag", [](GameForm& f) { f.score = -1234; }, "0\n3", server::TamperFlag},
        {"wrong fa", [](GameForm& f) { f.scoreAndName = "1234bob@example.org"; }, "0\n3", server::WrongScoreAndName},
        {"wrong fb", [](GameForm& f) { f.lengthPlusScore = "1"; }, "0\n3", server::WrongLengthSum},
        {"unknown build", [](GameForm& f) { f.crc = 1; }, "0\n3", server::UnknownBuild},
        {"implausible", [](GameForm& f) { f.bestPlayMs = 10; }, "0\n3", server::ImplausibleScore},
        {"wrong password", [](GameForm& f) { f.password = "secret2"; }, "3\n3", 0},
        {"unknown user", [](GameForm& f) { f.userName = f.scoreAndName = "nobody@example.org"; }, "2\n3", 0},
        {"address typed in capitals", [](GameForm& f) { f.userName = "Anna@Example.ORG"; }, "0\n3", 0},
    };
    // Counts the replies that start with '0', since each of those must add exactly one row to the
    // user's scores.
    size_t stored = 0;
    for (const Case& c : cases) {
        GameForm form;
        c.change(form);
        // Posted without an Origin header, as the game sends it.
        auto result = site.client().Post("/r0005.asp", form.body(), "application/x-www-form-urlencoded");
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->body, c.reply) << c.what;
        if (c.reply[0] != '0')
            continue;
        ++stored;
        // The list grows by one per accepted case; front() is the newest row, as the storage
        // test's newest-first check shows, so it carries this case's flags.
        std::vector<server::UserScore> scores = site.storage->userScores(1, 100);
        ASSERT_EQ(scores.size(), stored) << c.what;
        EXPECT_EQ(scores.front().flags, c.flags) << c.what;
    }
    // Only the clean scores reach the board.
    std::vector<server::BoardEntry> board = site.storage->board(server::allTimeBoard(), 10);
    // Seven cases are stored, but only the clean one and the capitals one carry no flag, and both
    // post 1234 for the same player; the board keeps each player's best clean score, so one row
    // remains.
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 1234);
}

TEST(ScorePostTest, BrokenAndOversizedPostsAreRefusedAndTheServerGoesOn)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    ASSERT_TRUE(site.signUp("anna@example.org", "secret1"));
    // The good body is reused to build the broken variants and to show that the server still
    // stores a post after them.
    std::string good = GameForm().body();
    // Each body must get 400 and reply '4': an empty body, NULs and quotes, the good form cut
    // short by four characters, and the good form with everything before its first '&' replaced by
    // a non-hexadecimal f1.
    const std::pair<std::string, std::string> broken[] = {
        {"", "empty"},
        {"f1=%00%27%22&f2=22", "quotes and NULs"},
        {good.substr(0, good.size() - 4), "last field missing"},
        {"f1=GG" + good.substr(good.find('&')), "user name not hexadecimal"},
    };
    for (const auto& [body, what] : broken) {
        auto result = site.client().Post("/r0005.asp", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 400) << what;
        EXPECT_EQ(result->body, "4\n1") << what;
    }
    // A body of 1 << 20 bytes, one mebibyte, is refused with 413 rather than being handled as a
    // form.
    auto huge = site.client().Post("/r0005.asp", std::string(1 << 20, 'A'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // After all the refusals, the same good post is still stored: reply '0' and exactly one score
    // in storage.
    auto after = site.client().Post("/r0005.asp", good, "application/x-www-form-urlencoded");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, "0\n1");
    EXPECT_EQ(site.storage->scoreCount(), 1);
}

TEST(ScorePostTest, RateLimitPerAddress)
{
    server::SiteOptions options = server_test::testSiteOptions();
    // A budget of 3 score posts per minute for one address.
    options.ratePerMinute = 3;
    TestSite site(options);
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    std::string body = GameForm().body();
    std::vector<std::string> replies;
    // Nobody is signed up, so the first three posts get the unknown-user reply '2'; the fourth,
    // within the same minute, exceeds the budget of 3 and gets '5'.
    for (int i = 0; i < 4; ++i)
        replies.push_back(site.client().Post("/r0005.asp", body, "application/x-www-form-urlencoded")->body);
    EXPECT_EQ(replies, (std::vector<std::string>{"2\n1", "2\n1", "2\n1", "5\n1"}));
}

TEST(SignUpTest, RefusesBadFormsAndEscapesWhatItShowsAgain)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // Each row holds an address, a password, its repeat and a fragment that the 400 page must
    // contain. The markup address, the one without '@' and the one with a 60-letter local part
    // fail the address check, and 'short' (5 characters) and 'seventeen-chars!!' (17) fall just
    // outside 6 to 16.
    const std::tuple<std::string, std::string, std::string, const char*> cases[] = {
        {"<script>alert(1)</script>@x.org", "secret1", "secret1", "valid e-mail"},
        {"not-an-address", "secret1", "secret1", "valid e-mail"},
        {std::string(60, 'a') + "@example.org", "secret1", "secret1", "valid e-mail"},
        {"anna@example.org", "short", "short", "6 to 16"},
        {"anna@example.org", "seventeen-chars!!", "seventeen-chars!!", "6 to 16"},
        {"anna@example.org",
         "\xE2\x82\xAC\xE2\x9C\x93"
         "abcdef",
         "\xE2\x82\xAC\xE2\x9C\x93"
         "abcdef",
         "6 to 16"},
        {"anna@example.org", "secret1", "secret2", "do not match"},
    };
    for (const auto& [email, password, repeat, problem] : cases) {
        // Values are percent-encoded so that '<', '@' and spaces arrive as typed.
        auto result = post(site, "/signup?lang=en",
                           "email=" + httplib::detail::encode_query_param(email) +
                               "&password=" + httplib::detail::encode_query_param(password) +
                               "&repeat=" + httplib::detail::encode_query_param(repeat));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << email;
        EXPECT_NE(result->body.find(problem), std::string::npos) << email << result->body;
        // The refused form may show the input again, but never with a raw script tag in it.
        EXPECT_EQ(result->body.find("<script>"), std::string::npos);
    }
    ASSERT_TRUE(site.signUp("anna@example.org", "secret1"));
    // The same address typed in capitals is reported as taken, so addresses are compared without
    // regard to case.
    auto taken = post(site, "/signup?lang=en", "email=ANNA%40example.org&password=secret1&repeat=secret1");
    EXPECT_NE(taken->body.find("already signed up"), std::string::npos);

    // A form sent from another site's page signs nobody up.
    auto forged = site.client().Post("/signup", {{"Origin", "http://evil.example"}},
                                     "email=eve%40example.org&password=secret1&repeat=secret1",
                                     "application/x-www-form-urlencoded");
    // A foreign Origin gets 403, and the lookup below proves that no account was created.
    EXPECT_EQ(forged->status, 403);
    server::User eve;
    EXPECT_EQ(site.storage->findUser("eve@example.org", eve), server::Found::No);
    server::User anna;
    ASSERT_EQ(site.storage->findUser("anna@example.org", anna), server::Found::Yes);
    // The stored value is an encoded argon2id hash, not the password itself.
    EXPECT_TRUE(anna.passwordHash.starts_with("$argon2id$")) << anna.passwordHash;
}

TEST(LeaderboardTest, ShowsNamesEscapedInEveryListAndTheApi)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // Holds a quote, a plus and markup, which HTML and JSON must each escape in their own way.
    const std::string tricky = "o'brien+<b>@example.org";
    // The form refuses markup in addresses, so it goes in behind it.
    int64_t id = 0;
    // Created through storage because the sign-up form would refuse this address; minimalCost
    // keeps the hashing fast.
    ASSERT_EQ(site.storage->createUser(tricky, server::hashPassword("secret1", server::minimalCost()), 0, id),
              server::Found::Yes);
    GameForm form;
    form.userName = tricky;
    form.team = 4;
    // The test expects reply '2' for this game post; the score checked below is the 777 added
    // directly through storage.
    ASSERT_EQ(site.client().Post("/r0005.asp", form.body(), "application/x-www-form-urlencoded")->body, "2\n1");
    server::ScoreEntry entry;
    entry.userId = id;
    entry.post.score = 777;
    entry.post.team = 4;
    entry.at = std::time(nullptr);
    ASSERT_TRUE(site.storage->addScore(entry));

    // A header that ranks Swedish first picks the Swedish page, checked by its lang attribute and
    // a Swedish heading.
    auto page = site.client().Get("/", {{"Accept-Language", "sv-SE,sv;q=0.9,en;q=0.5"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<html lang=\"sv\""), std::string::npos);
    EXPECT_NE(page->body.find("Genom tiderna"), std::string::npos);
    EXPECT_EQ(page->body.find("<b>"), std::string::npos);
    // Counts the escaped name: the apostrophe becomes &#39; and < and > become entities, so a raw
    // <b> never appears.
    size_t shown = 0;
    for (size_t at = page->body.find("o&#39;brien+&lt;b&gt;"); at != std::string::npos;
         at = page->body.find("o&#39;brien+&lt;b&gt;", at + 1))
        ++shown;
    EXPECT_EQ(shown, 3u); // all time, this week, Solberga Sunriders
    EXPECT_NE(page->body.find("Solberga Sunriders"), std::string::npos);
    EXPECT_EQ(page->body.find("@example.org"), std::string::npos); // addresses stay private

    auto api = site.client().Get("/api/leaderboard");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(api->body.find("\"allTime\":[{\"rank\":1,\"player\":\"o'brien+\\u003cb\\u003e\",\"score\":777"),
              std::string::npos)
        << api->body;
    EXPECT_NE(api->body.find("{\"team\":4,\"name\":\"Solberga Sunriders\",\"scores\":[{\"rank\":1"), std::string::npos);
    // Team 11 has no score in this test, yet the API still lists it.
    EXPECT_NE(api->body.find("{\"team\":11,"), std::string::npos);
}

TEST(LanguageTest, SwitchWinsOverCookieWinsOverBrowser)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // Reads the two letters that follow '<html lang="', a 12-character prefix, from the returned
    // page.
    auto lang = [&](const char* path, httplib::Headers headers) {
        auto page = site.client().Get(path, headers);
        size_t at = page->body.find("<html lang=\"");
        return page->body.substr(at + 12, 2);
    };
    // With no hint at all, the page is Finnish.
    EXPECT_EQ(lang("/", {}), "fi");
    // de is passed over, and en-GB, ranked above sv, gives en.
    EXPECT_EQ(lang("/", {{"Accept-Language", "de, en-GB;q=0.8, sv;q=0.7"}}), "en");
    // A lang cookie overrides the browser's header.
    EXPECT_EQ(lang("/", {{"Accept-Language", "en"}, {"Cookie", "lang=sv"}}), "sv");
    // A lang query parameter overrides the cookie, on other paths too.
    EXPECT_EQ(lang("/dll/?lang=en", {{"Cookie", "lang=sv"}}), "en");
    auto switched = site.client().Get("/?lang=sv");
    // A switch by parameter also stores the choice; 31536000 seconds is 365 days.
    EXPECT_EQ(switched->get_header_value("Set-Cookie"), "lang=sv; Path=/; Max-Age=31536000; SameSite=Lax");
}

TEST(UserPageTest, PasswordInTheAddressBecomesASessionCookie)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // The '+' in the address and the space and '&' in the password each test an escaping rule
    // below.
    ASSERT_TRUE(site.signUp("anna+x@example.org", "se cret&1"));
    GameForm form;
    form.userName = "anna+x@example.org";
    form.password = "se cret&1";
    // A negative score is still answered with '0' but is flagged, as the user page shows below.
    form.score = -50;
    ASSERT_EQ(site.client().Post("/r0005.asp", form.body(), "application/x-www-form-urlencoded")->body, "0\n1");

    // As the game's link arrives: the '+' unescaped, the password's '&' escaped.
    auto wrong = site.client().Get(
        "/user/default.asp?computerid=X&gameid=22&loginname=anna+x@example.org&loginpassword=nope&showable=1");
    // A wrong password redirects to the failure page and sets no session cookie.
    EXPECT_EQ(wrong->status, 303);
    EXPECT_EQ(wrong->get_header_value("Location"), "/user/default.asp?failed=1");
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));

    // The '+' in loginname is left raw and still matches the address, while the password's space
    // and '&' arrive percent-encoded.
    auto right = site.client().Get("/user/default.asp?computerid=X&gameid=22&loginname=anna+x@example.org"
                                   "&loginpassword=se%20cret%261&showable=1");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 303);
    EXPECT_EQ(right->get_header_value("Location"), "/user/default.asp");
    std::string cookie = right->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    // Keeps only the name=value part, which is what a browser sends back.
    std::string session = cookie.substr(0, cookie.find(';'));

    auto page = site.client().Get("/user/default.asp?lang=en", {{"Cookie", session}});
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("anna+x@example.org"), std::string::npos);
    EXPECT_NE(page->body.find(">-50<"), std::string::npos);
    // The flagged score is listed with a note that it is not counted.
    EXPECT_NE(page->body.find("not counted (tamper-flag"), std::string::npos);
    // The password never appears on the page.
    EXPECT_EQ(page->body.find("se cret"), std::string::npos);

    // An unknown session value gets the login form and none of the account's data.
    auto stranger = site.client().Get("/user/default.asp", {{"Cookie", "pv_session=forged"}});
    EXPECT_NE(stranger->body.find("id=\"login\""), std::string::npos);
    EXPECT_EQ(stranger->body.find("anna+x"), std::string::npos);

    // In a form body '+' is a space and %2B is a plus, the reverse of the raw link above; it ends
    // in the same 303 to the user page.
    auto loggedIn =
        site.client().Post("/login", {{"Origin", site.origin()}}, "email=anna%2Bx%40example.org&password=se+cret%261",
                           "application/x-www-form-urlencoded");
    EXPECT_EQ(loggedIn->status, 303);
    EXPECT_EQ(loggedIn->get_header_value("Location"), "/user/default.asp");
}

TEST(PagesTest, RedirectsCountClicksPerButton)
{
    server::SiteOptions options = server_test::testSiteOptions();
    // A configured target for one button name.
    options.redirects["tolvar"] = "http://publisher.example/";
    TestSite site(options);
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    auto go = [&](const std::string& button) {
        return site.client().Get(("/redirect.asp?gameid=22&button=" + button).c_str());
    };
    // Each go() call counts as a click, so calling it twice for new_user gives the count of 2
    // checked below.
    EXPECT_EQ(go("new_user")->get_header_value("Location"), "/signup");
    EXPECT_EQ(go("new_user")->status, 302);
    EXPECT_EQ(go("tolvar")->get_header_value("Location"), "http://publisher.example/");
    // The button 'sponsra' has no target configured here and leads to '/'.
    EXPECT_EQ(go("sponsra")->get_header_value("Location"), "/");
    // This button name gets 404 and, as checked below, no click is counted.
    EXPECT_EQ(go("<script>")->status, 404);
    EXPECT_EQ(site.storage->clicks("new_user"), 2);
    EXPECT_EQ(site.storage->clicks("tolvar"), 1);
    EXPECT_EQ(site.storage->clicks("<script>"), 0);
}

TEST(PagesTest, PasswordReminderGoesToTheOutboxAndItsLinkWorksOnce)
{
    server::SiteOptions options = server_test::testSiteOptions();
    // The reset link in the message is built from publicUrl.
    options.publicUrl = "http://scores.example";
    TestSite site(options);
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    ASSERT_TRUE(site.signUp("anna@example.org", "secret1"));

    // The game opens the page with the address in it, unescaped; the form shows it escaped.
    auto form = site.client().Get("/getpass.asp?mail=\"><script>x</script>");
    EXPECT_EQ(form->body.find("<script>x"), std::string::npos);
    EXPECT_NE(form->body.find("&quot;&gt;&lt;script&gt;"), std::string::npos);

    auto unknown = post(site, "/getpass.asp?lang=en", "mail=nobody%40example.org");
    auto known = post(site, "/getpass.asp?lang=en", "mail=anna%40example.org");
    EXPECT_EQ(unknown->body, known->body); // tells nobody who plays
    std::vector<server::OutboxMessage> out = site.storage->outbox();
    // Only the known address produces a message.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].recipient, "anna@example.org");
    const std::string link = "http://scores.example/reset?token=";
    size_t at = out[0].body.find(link);
    ASSERT_NE(at, std::string::npos) << out[0].body;
    // The token is the 64 characters right after the link prefix.
    std::string token = out[0].body.substr(at + link.size(), 64);

    auto changed = post(site, "/reset?lang=en", "token=" + token + "&password=newpass1&repeat=newpass1");
    EXPECT_NE(changed->body.find("has been changed"), std::string::npos) << changed->body;
    // A second use of the same token is refused.
    auto again = post(site, "/reset?lang=en", "token=" + token + "&password=other11&repeat=other11");
    EXPECT_NE(again->body.find("already used"), std::string::npos);

    GameForm game;
    game.password = "newpass1";
    // The game's login now accepts only the new password: reply '0' for it and '3' for the old
    // one.
    EXPECT_EQ(site.client().Post("/r0005.asp", game.body(), "application/x-www-form-urlencoded")->body, "0\n1");
    game.password = "secret1";
    EXPECT_EQ(site.client().Post("/r0005.asp", game.body(), "application/x-www-form-urlencoded")->body, "3\n1");
}

TEST(PagesTest, SendGameVersionAndLibraryPages)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // Sending the game queues a message in the outbox, and the page names the recipient.
    auto sent = site.client().Get("/sendgamefromgame.asp?computerid=X&gameid=22&from=anna@example.org"
                                  "&to=bob@example.org&lang=en");
    EXPECT_EQ(sent->status, 200);
    EXPECT_NE(sent->body.find("sent to bob@example.org"), std::string::npos);
    // An invalid recipient is refused with 400 and queues nothing, so the outbox keeps one
    // message.
    auto spam = site.client().Get("/sendgamefromgame.asp?from=anna@example.org&to=<img src=x>@example.org");
    EXPECT_EQ(spam->status, 400);
    std::vector<server::OutboxMessage> out = site.storage->outbox();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, "send-game");
    EXPECT_NE(out[0].body.find("anna@example.org"), std::string::npos);

    auto version = site.client().Get("/version.asp?gameid=5<script>");
    // Only the leading 5 of the gameid value is shown as the offered version.
    EXPECT_NE(version->body.find("id=\"offered\">5<"), std::string::npos);
    EXPECT_EQ(version->body.find("<script>"), std::string::npos);
    auto library = site.client().Get("/dll/?lang=en");
    EXPECT_NE(library->body.find("libcurl"), std::string::npos);
    auto missing = site.client().Get("/nothing<script>");
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body.find("<script>"), std::string::npos);
    // An oversized form to a web page also gets 413, and the site still serves the front page
    // afterwards.
    auto bigForm = post(site, "/signup", std::string(1 << 20, 'x'));
    EXPECT_EQ(bigForm->status, 413);
    EXPECT_EQ(site.client().Get("/")->status, 200);
}

} // namespace

namespace {

TEST(RateLimiterTest, RefillsSteadilyPerActionAndAddress)
{
    server::RateLimiter limiter(60);
    // A fixed clock one hour past steady_clock's zero makes the test independent of real time.
    auto t0 = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
    int allowed = 0;
    // Capped at 100 tries; exactly 60 pass at one instant, the full budget of 60 per minute.
    while (allowed < 100 && limiter.allow("post", "10.0.0.1", t0))
        ++allowed;
    EXPECT_EQ(allowed, 60);
    // Budgets are kept per action and per address, so another action or another address still has
    // its full budget.
    EXPECT_TRUE(limiter.allow("signup", "10.0.0.1", t0));
    EXPECT_TRUE(limiter.allow("post", "10.0.0.2", t0));
    // One second is a sixtieth of a minute, so exactly one post is refilled: the next is allowed
    // and the one after is refused.
    EXPECT_TRUE(limiter.allow("post", "10.0.0.1", t0 + std::chrono::seconds(1)));
    EXPECT_FALSE(limiter.allow("post", "10.0.0.1", t0 + std::chrono::seconds(1)));
    allowed = 0;
    while (allowed < 100 && limiter.allow("post", "10.0.0.1", t0 + std::chrono::hours(5)))
        ++allowed;
    EXPECT_EQ(allowed, 60); // a long pause refills the budget, no further
}

} // namespace

namespace {

TEST(HostileInputTest, NoPageEchoesMarkupOrFails)
{
    TestSite site;
    ASSERT_TRUE(site.failure.empty()) << site.failure;
    // A percent-encoded script tag followed by a double and a single quote, sent as the value of
    // every parameter name that the pages read.
    const std::string hostile = "%3Cscript%3Ealert(1)%3C/script%3E%22%27";
    std::string query = "?";
    for (const char* name : {"mail", "token", "gameid", "from", "to", "email", "lang", "button", "limit", "loginname",
                             "loginpassword", "computerid", "failed"})
        query += std::string(name) + "=" + hostile + "&";
    // Each path, including one whose own name is an encoded tag, must answer below 500 and echo
    // '<script' in neither the body nor any header.
    for (const char* path :
         {"/", "/api/leaderboard", "/signup", "/user/default.asp", "/getpass.asp", "/reset", "/version.asp", "/dll/",
          "/sendgamefromgame.asp", "/redirect.asp", "/r0005.asp", "/%3Cscript%3E"}) {
        auto result = site.client().Get((path + query).c_str());
        ASSERT_TRUE(result) << path;
        EXPECT_LT(result->status, 500) << path;
        EXPECT_EQ(result->body.find("<script"), std::string::npos) << path;
        for (const auto& [header, value] : result->headers)
            EXPECT_EQ(value.find("<script"), std::string::npos) << path << " " << header;
    }
    // The site still serves the front page after every hostile request.
    EXPECT_EQ(site.client().Get("/")->status, 200);
}

} // namespace
