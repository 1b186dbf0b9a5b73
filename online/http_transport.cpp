/*
 * Keeps one HTTP library, session and connection to the score server in a function-local static
 * Transport that every call shares. openScoreConnection loads the library once and resolves its
 * entry points, then opens a session and a connection. postForm sends one form over that
 * connection and reads the reply, and closeScoreConnection closes both handles. Failures go into
 * the RegistrationRecord: -1 with a fixed text when the library or an entry point is missing,
 * otherwise the library's last error code and response text.
 */
#include "online/http_transport.h"

#include "online/server.h"

#include <vector>

namespace online {
namespace {

constexpr char UserAgent[] = "VudeViza";
constexpr char FormHeader[] = "Content-Type: application/x-www-form-urlencoded";
constexpr size_t CanonicalUrlLimit = 16383;
// recordTransportError keeps at most this many characters of the response text.
constexpr size_t FailureTextLimit = 127;

// In the order they are looked up; the first that is missing names the failure.
constexpr const char* EntryPoints[] = {
    "InternetOpenA",    "InternetConnectA", "InternetReadFile",    "InternetGetLastResponseInfoA",
    "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle", "InternetCanonicalizeUrlA",
};

struct Transport {
    // Never unloaded, so later calls reuse it.
    platform::HttpLibrary* library = nullptr; // stays once loaded
    const char* missingEntry = nullptr;       // the first entry point that did not resolve
    platform::HttpHandle session = nullptr;
    platform::HttpHandle connection = nullptr;
    std::string pathPrefix; // of the server the connection goes to
    // Set by tests in place of the chosen server; empty for none.
    std::string testHost;
    uint16_t testPort = 0;
};

Transport& transport()
{
    static Transport state;
    return state;
}

// True only when the library loaded and every entry point resolved; the handles may still be null.
bool usable(const Transport& t)
{
    return t.library && !t.missingEntry;
}

// The log-in dialog opens the download page on code -1.
void recordMissing(RegistrationRecord& record, const Transport& t)
{
    record.resultCode = -1;
    if (!t.library)
        record.statusText = "Kunde inte hitta WinInet.dll";
    else
        record.statusText = std::string("Kunde inte hitta funktionen ") + t.missingEntry + " i WinInet.dll";
}

} // namespace

platform::HttpLimits& exchangeLimits()
{
    static platform::HttpLimits limits;
    return limits;
}

bool openScoreConnection(RegistrationRecord& record)
{
    Transport& t = transport();
    // Loading happens once. A library that loaded but lacks an entry point is kept, and
    // missingEntry makes every later call fail the same way without loading again.
    if (!t.library) {
        t.library = platform::httpLoader().load();
        if (!t.library) {
            recordMissing(record, t);
            return false;
        }
        // Stops at the first name that does not resolve, so only the earliest missing one in list
        // order is recorded.
        for (const char* entry : EntryPoints) {
            if (!t.library->resolve(entry)) {
                t.missingEntry = entry;
                break;
            }
        }
    }
    if (t.missingEntry) {
        recordMissing(record, t);
        return false;
    }
    t.session = t.library->internetOpen(UserAgent);
    if (!t.session) {
        recordTransportError(record);
        return false;
    }
    ServerAddress server = scoreServer();
    // A test host replaces the chosen server and uses an empty path prefix.
    if (!t.testHost.empty())
        server = {t.testHost, t.testPort, ""};
    // Saved so that postForm can put it in front of every request path.
    t.pathPrefix = server.pathPrefix;
    t.connection = t.library->internetConnect(t.session, server.host, server.port, "", "");
    if (!t.connection) {
        recordTransportError(record);
        // Nobody closes after a failed open, so the session goes now.
        t.library->internetCloseHandle(t.session);
        t.session = nullptr;
        return false;
    }
    return true;
}

bool postForm(RegistrationRecord& record, const std::string& path, const std::string& body, std::string& reply,
              const platform::AbortFlag* abort)
{
    Transport& t = transport();
    if (!usable(t)) {
        recordMissing(record, t);
        return false;
    }
    // Every step is tried even after one has failed; only the read decides
    // the outcome. The record keeps the first failure: the later ones only
    // follow from it.
    bool failed = false;
    auto failure = [&] {
        if (!failed)
            recordTransportError(record);
        failed = true;
    };
    const platform::HttpLimits& limits = exchangeLimits();
    platform::HttpHandle request = t.library->httpOpenRequest(t.connection, "POST", t.pathPrefix + path);
    if (!request)
        failure();
    if (!t.library->httpSendRequest(request, FormHeader, body, limits, abort))
        failure();
    // The reply is read in a single call into replyLimit bytes, so a longer reply is cut at that
    // size.
    std::vector<char> buffer(limits.replyLimit);
    uint32_t bytesRead = 0;
    bool read = t.library->internetReadFile(request, buffer.data(), static_cast<uint32_t>(buffer.size()), bytesRead);
    if (read)
        reply.assign(buffer.data(), bytesRead);
    else
        failure();
    if (request)
        t.library->internetCloseHandle(request);
    return read;
}

std::string canonicalizeUrl(const std::string& url)
{
    Transport& t = transport();
    std::string canonical;
    // Falls back to the URL unchanged when the library is unusable or the call fails.
    if (usable(t) && t.library->internetCanonicalizeUrl(url, canonical, CanonicalUrlLimit))
        return canonical;
    return url;
}

int recordTransportError(RegistrationRecord& record)
{
    Transport& t = transport();
    if (!usable(t)) {
        recordMissing(record, t);
        return record.resultCode;
    }
    std::string text;
    uint32_t error = t.library->internetGetLastResponseInfo(text);
    record.resultCode = static_cast<int32_t>(error);
    record.statusText = text.substr(0, FailureTextLimit);
    // Returns the stored code so callers can use it directly.
    return record.resultCode;
}

void closeScoreConnection()
{
    Transport& t = transport();
    // Without a usable library nothing could have been opened, so nothing is closed.
    if (!usable(t))
        return;
    if (t.connection)
        t.library->internetCloseHandle(t.connection);
    if (t.session)
        t.library->internetCloseHandle(t.session);
    // The handles are cleared so that a repeated close passes null checks and closes nothing
    // twice.
    t.connection = nullptr;
    t.session = nullptr;
}

void useScoreServerForTesting(const std::string& host, uint16_t port)
{
    // An empty host restores the real server, since openScoreConnection only checks whether
    // testHost is empty.
    transport().testHost = host;
    transport().testPort = port;
}

void forgetHttpLibraryForTesting()
{
    Transport& t = transport();
    // Drops the handles without closing them, and makes the next openScoreConnection load and
    // resolve the library again.
    t.library = nullptr;
    t.missingEntry = nullptr;
    t.session = nullptr;
    t.connection = nullptr;
}

} // namespace online
