// One request to the score server's site, through the HTTP library's own
// request reading and the site's routes, on an in-memory SQLite database made
// once per process. The first byte picks the route and whether the request
// carries a live session or a live password-reset token; then come lines for
// the query string, Accept-Language, Cookie and Origin, and the rest is the
// body. A page must never fail with a server error or carry input unescaped.
#include "server/database.h"
#include "server/passwords.h"
#include "server/site.h"
#include "server/storage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <memory>
#include <string>

namespace {

constexpr int64_t Now = 1800000000;
constexpr char SessionToken[] = "fuzz-session-token";
constexpr char ResetToken[] = "fuzz-reset-token";

struct Route {
    const char* method;
    const char* path;
};
// The score post and the user page read the most, so they come up twice;
// /nowhere reaches the error page.
constexpr std::array<Route, 19> Routes = {{
    {"POST", "/r0005.asp"},
    {"GET", "/"},
    {"GET", "/api/leaderboard"},
    {"GET", "/redirect.asp"},
    {"GET", "/signup"},
    {"POST", "/signup"},
    {"GET", "/user/default.asp"},
    {"POST", "/login"},
    {"POST", "/logout"},
    {"GET", "/getpass.asp"},
    {"POST", "/getpass.asp"},
    {"GET", "/reset"},
    {"POST", "/reset"},
    {"GET", "/version.asp"},
    {"GET", "/dll/"},
    {"GET", "/sendgamefromgame.asp"},
    {"GET", "/nowhere"},
    {"POST", "/r0005.asp"},
    {"GET", "/user/default.asp"},
}};

// The request arrives from a string; the reply goes to another.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string request) : request_(std::move(request)) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override
    {
        size_t count = std::min(size, request_.size() - readAt_);
        request_.copy(ptr, count, readAt_);
        readAt_ += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* ptr, size_t size) override
    {
        reply.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "192.0.2.7";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string reply;

private:
    std::string request_;
    size_t readAt_ = 0;
};

// The library's request handling, without a listening socket.
class SocketlessServer final : public httplib::Server {
public:
    std::string answer(const std::string& request)
    {
        MemoryStream stream(request);
        bool closed = false;
        process_request(stream, true, closed, [](httplib::Request&) {});
        return stream.reply;
    }
};

struct World {
    World()
    {
        server::startCrypto();
        std::string problem;
        auto database = server::openSqliteDatabase(":memory:", problem);
        if (!database || !(storage = std::make_unique<server::Storage>(std::move(database)))->migrate(problem)) {
            std::fprintf(stderr, "no database: %s\n", problem.c_str());
            std::abort();
        }
        server::SiteOptions options;
        options.passwordCost = server::minimalCost();
        options.ratePerMinute = 0;
        options.clock = [] { return Now; };
        options.rules.acceptedBuilds.insert({3395655888u, 3});
        site = std::make_unique<server::Site>(*storage, std::move(options));
        site->install(http);
        if (storage->createUser("anna@example.org", server::hashPassword("secret1", server::minimalCost()), Now,
                                userId) != server::Found::Yes) {
            std::fprintf(stderr, "no user\n");
            std::abort();
        }
        server::ScoreEntry entry;
        entry.post.userName = "anna@example.org";
        entry.post.score = 1234;
        entry.post.team = 7;
        entry.userId = userId;
        entry.at = Now;
        storage->addScore(entry);
    }

    // A logout or a reset earlier in the run may have used them up.
    void renewTokens(bool session, bool reset)
    {
        int64_t owner = 0;
        if (session && storage->sessionUser(server::tokenHash(SessionToken), Now, owner) != server::Found::Yes)
            storage->createSession(server::tokenHash(SessionToken), userId, Now + 3600);
        if (reset)
            storage->createPasswordReset(server::tokenHash(ResetToken), userId, Now + 3600);
    }

    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::Site> site;
    SocketlessServer http;
    int64_t userId = 0;
};

std::string nextLine(const std::string& input, size_t& at)
{
    size_t end = std::min(input.find('\n', at), input.size());
    std::string line = input.substr(at, end - at);
    at = std::min(end + 1, input.size());
    std::erase(line, '\r');
    return line;
}

// Blanks and control bytes would end the request line early.
std::string requestTarget(const std::string& query)
{
    std::string target;
    for (unsigned char c : query) {
        if (c <= 0x20 || c == 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            target += escaped;
        } else {
            target += static_cast<char>(c);
        }
    }
    return target;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size == 0)
        return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Route& route = Routes[(data[0] & 0x1f) % Routes.size()];
    bool withSession = data[0] & 0x20;
    bool withReset = data[0] & 0x40;
    world.renewTokens(withSession, withReset);

    size_t at = 0;
    std::string query = nextLine(input, at);
    std::string language = nextLine(input, at);
    std::string cookie = nextLine(input, at);
    std::string origin = nextLine(input, at);
    std::string body = input.substr(at);
    if (withSession)
        cookie += "; pv_session=" + std::string(SessionToken);
    if (withReset)
        query += "&token=" + std::string(ResetToken);

    std::string request = std::string(route.method) + " " + route.path + (query.empty() ? "" : "?") +
                          requestTarget(query) + " HTTP/1.1\r\nHost: puckvale.test\r\n";
    if (!language.empty())
        request += "Accept-Language: " + language + "\r\n";
    if (!cookie.empty())
        request += "Cookie: " + cookie + "\r\n";
    if (!origin.empty())
        request += "Origin: " + origin + "\r\n";
    if (std::string(route.method) == "POST")
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\n";
    request += "\r\n";
    if (std::string(route.method) == "POST")
        request += body;

    std::string reply = world.http.answer(request);
    if (reply.rfind("HTTP/1.1 ", 0) != 0) {
        std::fprintf(stderr, "no reply\n");
        std::abort();
    }
    int status = std::atoi(reply.c_str() + 9);
    if (status >= 500) {
        std::fprintf(stderr, "server error: %s\n", reply.c_str());
        std::abort();
    }
    // The pages use no <q> element; one in a page came from the request.
    size_t content = reply.find("\r\n\r\n");
    if (reply.find("text/html") < content && reply.find("<q", content) != std::string::npos) {
        std::fprintf(stderr, "unescaped input: %s\n", reply.c_str());
        std::abort();
    }
    return 0;
}
