// The HTTP client library in the vocabulary of the Windows internet functions
// the online code was written against: a session, a connection to one host, a
// request on it, one read of the reply, the last failure's report, and the
// canonical form of an address. The library is loaded at run time, so it may be
// missing, and so may any of its entry points.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// How long one exchange may take and how much of a reply is kept. A server
// that accepts and never answers, drips, or sends without end must not hold
// the program.
struct HttpLimits {
    std::chrono::milliseconds connect{10000}; // until the connection stands
    std::chrono::milliseconds total{30000};   // the whole exchange
    // Aborted when less than lowSpeedBytes per second arrive for lowSpeedTime.
    long lowSpeedBytes = 1;
    std::chrono::seconds lowSpeedTime{10};
    // Reading stops after this many bytes of the reply body.
    size_t replyLimit = 16383;
};

// The failures an exchange reports, numbered as the Windows internet
// functions number theirs, so none reads as a result code a server sends.
enum : uint32_t {
    HttpErrorTimeout = 12002,
    HttpErrorInternal = 12004, // anything without a number of its own
    HttpErrorHostNotFound = 12007,
    HttpErrorCancelled = 12017,
    HttpErrorCannotConnect = 12029, // refused, or no route
    HttpErrorConnectionAborted = 12030,
    HttpErrorNotSent = 12056,      // a read without a sent request
    HttpErrorServerStatus = 12152, // a status other than 2xx
};

// Set from another thread to abort the exchange in progress.
using AbortFlag = std::atomic<bool>;

// Session, connection or request; null is no handle.
struct HttpObject;
using HttpHandle = HttpObject*;

class HttpLibrary {
public:
    virtual ~HttpLibrary() = default;

    // Whether the entry point of that name ("InternetOpenA", "HttpSendRequestA",
    // ...) can be used. An entry point that does not resolve is never called.
    virtual bool resolve(const std::string& entry) = 0;

    // Access through the system's proxy settings.
    virtual HttpHandle internetOpen(const std::string& agent) = 0;
    virtual HttpHandle internetConnect(HttpHandle session, const std::string& host, uint16_t port,
                                       const std::string& user, const std::string& password) = 0;
    virtual HttpHandle httpOpenRequest(HttpHandle connection, const std::string& verb, const std::string& path) = 0;
    // Sends the request with the header text and the body; the exchange with
    // the server happens here, within the limits, and ends early once abort
    // (when given) is set. A reply whose status is not 2xx is a failure.
    virtual bool httpSendRequest(HttpHandle request, const std::string& headers, const std::string& body,
                                 const HttpLimits& limits, const AbortFlag* abort) = 0;
    // Reads at most size bytes of the reply, from where the last read stopped.
    virtual bool internetReadFile(HttpHandle request, char* buffer, uint32_t size, uint32_t& bytesRead) = 0;
    // The number and the text of this thread's last failure.
    virtual uint32_t internetGetLastResponseInfo(std::string& text) = 0;
    virtual void internetCloseHandle(HttpHandle handle) = 0;
    // The address with its unsafe characters escaped; false when it cannot be
    // brought into that form or the result would be longer than limit.
    virtual bool internetCanonicalizeUrl(const std::string& url, std::string& canonical, size_t limit) = 0;
};

class HttpLoader {
public:
    virtual ~HttpLoader() = default;
    // The library, loading it when it is not yet loaded; null when it is
    // missing (and the next call tries again). A loaded library stays loaded.
    virtual HttpLibrary* load() = 0;
};

// The process-wide loader; one that finds no library unless a backend
// installs another.
HttpLoader& httpLoader();
void setHttpLoader(HttpLoader* loader);

} // namespace platform
