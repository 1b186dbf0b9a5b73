/*
 * Implements the HTTP library interface on a libcurl that is loaded at run time. CurlHttpLoader
 * opens the first library file it can and wraps it in CurlLibrary. CurlLibrary looks up each curl
 * function by name and reports through resolve which entry points can run. Sessions and
 * connections only hold settings; a request owns a curl easy handle. httpSendRequest performs the
 * whole exchange and buffers the reply up to a limit, and internetReadFile hands that buffer out.
 * Every handle is registered in live_, and each failure is kept per thread for
 * internetGetLastResponseInfo.
 */
#include "platform/curl/curl_http.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

// The handles given out; the library checks every handle it is passed against
// the ones it made, so a stale or foreign handle fails instead of crashing.
struct HttpObject {
    // Virtual, so that find can dynamic_cast a handle to its kind and internetCloseHandle can
    // delete any kind through the base.
    virtual ~HttpObject() = default;
};

namespace {

struct Session final : HttpObject {
    std::string agent;
};

// Holds its own copy of the session's agent, so its data does not depend on the session staying
// open.
struct Connection final : HttpObject {
    std::string agent;
    std::string host;
    uint16_t port = 0;
    std::string user;
    std::string password;
};

struct Request final : HttpObject {
    CURL* easy = nullptr;
    std::string reply;
    size_t replyLimit = 0;
    bool replyFull = false; // the limit was reached and reading stopped there
    // Set only while httpSendRequest runs, for watchAbort to read.
    const AbortFlag* abort = nullptr;
    // How much of reply internetReadFile has handed out so far.
    size_t readPosition = 0;
    // True only after a send that ended with a 2xx status; internetReadFile refuses a request
    // without it.
    bool sent = false;
};

// libcurl's functions as found in the loaded file; null when missing.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_free) freeText = nullptr;
};

template <typename F> void lookUp(void* module, const char* name, F& function)
{
    // dlsym gives null for a missing name, so the member stays null and resolve reports every
    // entry point that needs it.
    function = reinterpret_cast<F>(dlsym(module, name));
}

size_t keepReply(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<Request*>(user);
    size_t bytes = size * count;
    // std::min keeps the room at 0 rather than wrapping when the reply already holds the limit.
    // For example, with limit 16383, 16000 bytes kept and 1000 offered, 383 bytes are kept and 383
    // is returned.
    size_t room = request->replyLimit - std::min(request->replyLimit, request->reply.size());
    if (bytes <= room) {
        request->reply.append(data, bytes);
        return bytes;
    }
    // Anything short of the count offered ends the transfer: nothing beyond
    // the limit is ever downloaded.
    request->reply.append(data, room);
    request->replyFull = true;
    return room;
}

int watchAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* request = static_cast<Request*>(user);
    // A nonzero return makes curl abort the transfer with CURLE_ABORTED_BY_CALLBACK, which
    // errorNumber maps to HttpErrorCancelled. Curl calls this function only because
    // httpSendRequest turns progress reporting on.
    return request->abort && request->abort->load() ? 1 : 0;
}

uint32_t errorNumber(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpErrorHostNotFound;
    case CURLE_COULDNT_CONNECT:
        return HttpErrorCannotConnect;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpErrorCancelled;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return HttpErrorConnectionAborted;
    default:
        // Any code not listed is reported as an internal error.
        return HttpErrorInternal;
    }
}

// A thread's last failure, as the internet functions keep it.
thread_local uint32_t lastError = 0;
// Each thread sees only its own failures, so the worker's exchange and the window thread's handle
// calls cannot overwrite each other's.
thread_local std::string lastErrorText;

class CurlLibrary final : public HttpLibrary {
public:
    // Nothing is checked here; a missing function shows up only in resolve. The entry points call
    // their functions unchecked, so callers must have resolved them first.
    explicit CurlLibrary(void* module)
    {
        lookUp(module, "curl_global_init", f_.globalInit);
        lookUp(module, "curl_easy_init", f_.easyInit);
        lookUp(module, "curl_easy_setopt", f_.easySetopt);
        lookUp(module, "curl_easy_perform", f_.easyPerform);
        lookUp(module, "curl_easy_getinfo", f_.easyGetinfo);
        lookUp(module, "curl_easy_cleanup", f_.easyCleanup);
        lookUp(module, "curl_easy_strerror", f_.easyStrerror);
        lookUp(module, "curl_slist_append", f_.slistAppend);
        lookUp(module, "curl_slist_free_all", f_.slistFreeAll);
        lookUp(module, "curl_url", f_.url);
        lookUp(module, "curl_url_set", f_.urlSet);
        lookUp(module, "curl_url_get", f_.urlGet);
        lookUp(module, "curl_url_cleanup", f_.urlCleanup);
        lookUp(module, "curl_free", f_.freeText);
    }

    ~CurlLibrary() override
    {
        // Handles still open when the library goes are freed here: each request's easy handle
        // first, when curl's cleanup is known, then the object itself.
        for (HttpObject* object : live_) {
            if (auto* request = dynamic_cast<Request*>(object); request && f_.easyCleanup)
                f_.easyCleanup(request->easy);
            delete object;
        }
    }

    // Each entry point stands for the curl functions its translation calls.
    bool resolve(const std::string& entry) override
    {
        // Each answer converts function pointers to bool, so it is true only when every function
        // that entry point calls was found; unknown names give false.
        const CurlFunctions& f = f_;
        if (entry == "InternetOpenA")
            return f.globalInit;
        if (entry == "InternetConnectA" || entry == "InternetReadFile" || entry == "InternetGetLastResponseInfoA")
            return true; // kept by this layer, no curl function needed
        if (entry == "HttpOpenRequestA")
            return f.easyInit && f.easySetopt && f.easyCleanup;
        if (entry == "HttpSendRequestA")
            return f.easySetopt && f.easyPerform && f.easyGetinfo && f.easyStrerror && f.slistAppend && f.slistFreeAll;
        if (entry == "InternetCloseHandle")
            return f.easyCleanup;
        if (entry == "InternetCanonicalizeUrlA")
            return f.url && f.urlSet && f.urlGet && f.urlCleanup && f.freeText;
        return false;
    }

    HttpHandle internetOpen(const std::string& agent) override
    {
        // Curl's global setup runs once per library object, at the first session. A failure leaves
        // globalReady_ false, so the next open tries again.
        if (!globalReady_) {
            CURLcode code = f_.globalInit(CURL_GLOBAL_DEFAULT);
            if (code != CURLE_OK)
                return fail(HttpErrorInternal, "libcurl could not be initialised");
            globalReady_ = true;
        }
        auto* session = new Session;
        session->agent = agent;
        return give(session);
    }

    HttpHandle internetConnect(HttpHandle sessionHandle, const std::string& host, uint16_t port,
                               const std::string& user, const std::string& password) override
    {
        // find refuses a handle that is not live or not a session; badHandle then records the
        // failure and yields null.
        auto* session = find<Session>(sessionHandle);
        if (!session)
            return badHandle();
        // Like the original functions, nothing goes over the network yet.
        auto* connection = new Connection;
        connection->agent = session->agent;
        connection->host = host;
        connection->port = port;
        connection->user = user;
        connection->password = password;
        return give(connection);
    }

    HttpHandle httpOpenRequest(HttpHandle connectionHandle, const std::string& verb, const std::string& path) override
    {
        auto* connection = find<Connection>(connectionHandle);
        if (!connection)
            return badHandle();
        CURL* easy = f_.easyInit();
        if (!easy)
            return fail(HttpErrorInternal, "no request could be made");
        auto* request = new Request;
        request->easy = easy;
        std::string address = "http://" + connection->host + ":" + std::to_string(connection->port);
        if (path.empty() || path[0] != '/')
            address += '/';
        address += path;
        f_.easySetopt(easy, CURLOPT_URL, address.c_str());
        f_.easySetopt(easy, CURLOPT_USERAGENT, connection->agent.c_str());
        // Keeps curl from using signals, as it must when transfers run on a worker thread.
        f_.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (!connection->user.empty()) {
            f_.easySetopt(easy, CURLOPT_USERNAME, connection->user.c_str());
            f_.easySetopt(easy, CURLOPT_PASSWORD, connection->password.c_str());
        }
        // POST sets curl's POST mode, GET is curl's default, and any other verb is sent by name.
        if (verb == "POST")
            f_.easySetopt(easy, CURLOPT_POST, 1L);
        else if (verb != "GET")
            f_.easySetopt(easy, CURLOPT_CUSTOMREQUEST, verb.c_str());
        f_.easySetopt(easy, CURLOPT_WRITEFUNCTION, keepReply);
        f_.easySetopt(easy, CURLOPT_WRITEDATA, request);
        return give(request);
    }

    bool httpSendRequest(HttpHandle requestHandle, const std::string& headers, const std::string& body,
                         const HttpLimits& limits, const AbortFlag* abort) override
    {
        auto* request = find<Request>(requestHandle);
        if (!request) {
            badHandle();
            return false;
        }
        curl_slist* list = nullptr;
        size_t start = 0;
        // Headers are split at each CRLF and empty lines are dropped; a last line without a CRLF
        // still counts.
        while (start < headers.size()) {
            size_t end = headers.find("\r\n", start);
            std::string line = headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty())
                list = f_.slistAppend(list, line.c_str());
            start = end == std::string::npos ? headers.size() : end + 2;
        }
        // The body goes with the request, not after a 100-continue.
        list = f_.slistAppend(list, "Expect:");
        CURL* easy = request->easy;
        f_.easySetopt(easy, CURLOPT_HTTPHEADER, list);
        f_.easySetopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        // Curl reads the body from the caller's string in place, which is enough because the
        // transfer ends before this call returns.
        f_.easySetopt(easy, CURLOPT_POSTFIELDS, body.data());
        f_.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
        f_.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
        f_.easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
        f_.easySetopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
        // Progress reporting must be on for watchAbort to be called during the transfer.
        f_.easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
        f_.easySetopt(easy, CURLOPT_XFERINFOFUNCTION, watchAbort);
        f_.easySetopt(easy, CURLOPT_XFERINFODATA, request);
        // Reset before each send, so a request sent again starts with an empty buffer and is read
        // from the start.
        request->reply.clear();
        request->replyLimit = limits.replyLimit;
        request->replyFull = false;
        request->abort = abort;
        request->readPosition = 0;

        // An abort already set before the call skips the transfer and is reported as a cancel.
        CURLcode code = abort && abort->load() ? CURLE_ABORTED_BY_CALLBACK : f_.easyPerform(easy);
        // The list is detached from the handle before it is freed, so the handle keeps no pointer
        // to freed memory.
        f_.easySetopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        f_.slistFreeAll(list);
        request->abort = nullptr;
        // keepReply's short write makes curl report CURLE_WRITE_ERROR. With replyFull set, that
        // error means the limit was reached, and the bytes up to it count as the reply.
        if (code == CURLE_WRITE_ERROR && request->replyFull)
            code = CURLE_OK; // stopped by this side at the limit
        // Cleared before the checks, so a failed send leaves the request unreadable.
        request->sent = false;
        if (code != CURLE_OK) {
            uint32_t error = errorNumber(code);
            // Without a network the name lookup itself may run out of time:
            // the host was never found.
            char* address = nullptr;
            if (code == CURLE_OPERATION_TIMEDOUT &&
                (f_.easyGetinfo(easy, CURLINFO_PRIMARY_IP, &address) != CURLE_OK || !address || !*address))
                error = HttpErrorHostNotFound;
            fail(error, f_.easyStrerror(code));
            return false;
        }
        long status = 0;
        f_.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Any status outside 200-299 is a failure, with its number in the text.
        if (status < 200 || status > 299) {
            fail(HttpErrorServerStatus, ("the server answered with status " + std::to_string(status)).c_str());
            return false;
        }
        request->sent = true;
        return true;
    }

    bool internetReadFile(HttpHandle requestHandle, char* buffer, uint32_t size, uint32_t& bytesRead) override
    {
        bytesRead = 0;
        auto* request = find<Request>(requestHandle);
        if (!request) {
            badHandle();
            return false;
        }
        if (!request->sent) {
            fail(HttpErrorNotSent, "the request has not been sent");
            return false;
        }
        // At the end of the reply the count is 0 and the call still succeeds, so bytesRead of 0
        // marks the end.
        size_t count = std::min<size_t>(size, request->reply.size() - request->readPosition);
        std::memcpy(buffer, request->reply.data() + request->readPosition, count);
        request->readPosition += count;
        bytesRead = static_cast<uint32_t>(count);
        return true;
    }

    uint32_t internetGetLastResponseInfo(std::string& text) override
    {
        text = lastErrorText;
        return lastError;
    }

    void internetCloseHandle(HttpHandle handle) override
    {
        {
            // The handle leaves live_ under the lock, so another thread's find no longer hands it
            // out. A handle that is not there, including one already closed, is ignored.
            std::lock_guard<std::mutex> lock(liveMutex_);
            auto it = live_.find(handle);
            if (it == live_.end())
                return;
            live_.erase(it);
        }
        // Cleanup and delete run outside the lock, on a handle no other call can reach any more.
        if (auto* request = dynamic_cast<Request*>(handle))
            f_.easyCleanup(request->easy);
        delete handle;
    }

    bool internetCanonicalizeUrl(const std::string& url, std::string& canonical, size_t limit) override
    {
        CURLU* parts = f_.url();
        if (!parts)
            return false;
        bool done = false;
        // CURLU_URLENCODE escapes the unsafe characters, and CURLU_ALLOW_SPACE lets an address
        // with spaces through so they are escaped rather than refused.
        if (f_.urlSet(parts, CURLUPART_URL, url.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK) {
            char* text = nullptr;
            // A result longer than limit is refused; whenever false is returned, canonical keeps
            // its earlier value.
            if (f_.urlGet(parts, CURLUPART_URL, &text, 0) == CURLUE_OK && std::strlen(text) <= limit) {
                canonical = text;
                done = true;
            }
            f_.freeText(text);
        }
        f_.urlCleanup(parts);
        return done;
    }

private:
    HttpHandle give(HttpObject* object)
    {
        std::lock_guard<std::mutex> lock(liveMutex_);
        live_.insert(object);
        return object;
    }

    template <typename T> T* find(HttpHandle handle)
    {
        std::lock_guard<std::mutex> lock(liveMutex_);
        // Membership is checked before the cast, so a pointer never given out is never
        // dereferenced; a live handle of another kind gives null.
        return live_.count(handle) ? dynamic_cast<T*>(handle) : nullptr;
    }

    static HttpHandle fail(uint32_t error, const char* text)
    {
        // Returns null so the entry points can return it as their failing handle.
        lastError = error;
        lastErrorText = text ? text : "";
        return nullptr;
    }

    HttpHandle badHandle() { return fail(HttpErrorInternal, "the handle is not valid"); }

    CurlFunctions f_;
    // Set after the first successful global setup of curl.
    bool globalReady_ = false;
    // The exchange runs on a worker thread while the window's thread may
    // still make or close handles of its own.
    std::mutex liveMutex_;
    std::set<HttpObject*> live_;
};

} // namespace

CurlHttpLoader::CurlHttpLoader(std::vector<std::string> libraryNames) : libraryNames_(std::move(libraryNames)) {}

CurlHttpLoader::~CurlHttpLoader() = default;

HttpLibrary* CurlHttpLoader::load()
{
    // The library is loaded once per loader and kept; later calls return the same object.
    if (library_)
        return library_.get();
    // Names are tried in order and the first that opens wins. RTLD_NOW binds its symbols at open,
    // so a file that cannot be fully linked fails here, and RTLD_LOCAL keeps its symbols out of
    // other libraries' lookups.
    for (const std::string& name : libraryNames_) {
        // Never closed: the library stays for the rest of the process.
        if (void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            library_ = std::make_unique<CurlLibrary>(module);
            return library_.get();
        }
    }
    // Said once: every score registration tries again.
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::string tried;
        for (const std::string& name : libraryNames_)
            tried += (tried.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "puckvale: libcurl cannot be loaded (tried %s); scores cannot be sent\n", tried.c_str());
    }
    return nullptr;
}

void installCurlHttp()
{
    // A function-local static, so the pointer given to setHttpLoader stays valid for the rest of
    // the process; calling again installs the same loader.
    static CurlHttpLoader loader;
    setHttpLoader(&loader);
}

} // namespace platform
