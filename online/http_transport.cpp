#include "online/http_transport.h"

#include "online/hosts.h"
#include "platform/http.h"

#include <vector>

namespace online {
namespace {

constexpr char UserAgent[] = "VudeViza";
constexpr char FormHeader[] = "Content-Type: application/x-www-form-urlencoded";
constexpr uint32_t ReplyReadLimit = 16383;
constexpr size_t CanonicalUrlLimit = 16383;
constexpr size_t FailureTextLimit = 127;

// In the order they are looked up; the first that is missing names the failure.
constexpr const char* EntryPoints[] = {
    "InternetOpenA",    "InternetConnectA", "InternetReadFile",    "InternetGetLastResponseInfoA",
    "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle", "InternetCanonicalizeUrlA",
};

struct Transport {
    platform::HttpLibrary* library = nullptr; // stays once loaded
    const char* missingEntry = nullptr;       // the first entry point that did not resolve
    platform::HttpHandle session = nullptr;
    platform::HttpHandle connection = nullptr;
    std::string host = ScoreHost;
    uint16_t port = 80;
};

Transport& transport()
{
    static Transport state;
    return state;
}

bool usable(const Transport& t)
{
    return t.library && !t.missingEntry;
}

void recordMissing(RegistrationRecord& record, const Transport& t)
{
    record.resultCode = -1;
    if (!t.library)
        record.statusText = "Kunde inte hitta WinInet.dll";
    else
        record.statusText = std::string("Kunde inte hitta funktionen ") + t.missingEntry + " i WinInet.dll";
}

} // namespace

bool openScoreConnection(RegistrationRecord& record)
{
    Transport& t = transport();
    if (!t.library) {
        t.library = platform::httpLoader().load();
        if (!t.library) {
            recordMissing(record, t);
            return false;
        }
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
    t.connection = t.library->internetConnect(t.session, t.host, t.port, "", "");
    if (!t.connection) {
        recordTransportError(record);
        // Nobody closes after a failed open, so the session goes now.
        t.library->internetCloseHandle(t.session);
        t.session = nullptr;
        return false;
    }
    return true;
}

bool postForm(RegistrationRecord& record, const std::string& path, const std::string& body, std::string& reply)
{
    Transport& t = transport();
    if (!usable(t)) {
        recordMissing(record, t);
        return false;
    }
    // Every step is tried even after one has failed, so that the record ends
    // with the last failure; only the read decides the outcome.
    platform::HttpHandle request = t.library->httpOpenRequest(t.connection, "POST", path);
    if (!request)
        recordTransportError(record);
    if (!t.library->httpSendRequest(request, FormHeader, body))
        recordTransportError(record);
    std::vector<char> buffer(ReplyReadLimit);
    uint32_t bytesRead = 0;
    bool read = t.library->internetReadFile(request, buffer.data(), ReplyReadLimit, bytesRead);
    if (read)
        reply.assign(buffer.data(), bytesRead);
    else
        recordTransportError(record);
    if (request)
        t.library->internetCloseHandle(request);
    return read;
}

std::string canonicalizeUrl(const std::string& url)
{
    Transport& t = transport();
    std::string canonical;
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
    return record.resultCode;
}

void closeScoreConnection()
{
    Transport& t = transport();
    if (!usable(t))
        return;
    if (t.connection)
        t.library->internetCloseHandle(t.connection);
    if (t.session)
        t.library->internetCloseHandle(t.session);
    t.connection = nullptr;
    t.session = nullptr;
}

void useScoreServerForTesting(const std::string& host, uint16_t port)
{
    transport().host = host;
    transport().port = port;
}

void forgetHttpLibraryForTesting()
{
    Transport& t = transport();
    t.library = nullptr;
    t.missingEntry = nullptr;
    t.session = nullptr;
    t.connection = nullptr;
}

} // namespace online
