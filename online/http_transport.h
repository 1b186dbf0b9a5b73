// The HTTP layer of the online functions: one session and connection to the
// score host per user action, one form post on it, and the canonical form of
// the addresses handed to the browser. Failures are written into a
// registration record (its result code and status text), never shown.
#pragma once

#include "online/registration.h"
#include "platform/http.h"

#include <cstdint>
#include <string>

namespace online {

// The limits every exchange runs under; tests shorten them.
platform::HttpLimits& exchangeLimits();

// Loads the HTTP library when it is not loaded yet, then opens a session and a
// connection to the score host. On false the record holds the reason.
bool openScoreConnection(RegistrationRecord& record);

// POSTs the form body to the path on the open connection and reads the reply
// once (at most 16383 bytes), within exchangeLimits(); setting abort (from
// another thread) ends it early. On false the record holds the first cause.
bool postForm(RegistrationRecord& record, const std::string& path, const std::string& body, std::string& reply,
              const platform::AbortFlag* abort = nullptr);

// The address with its unsafe characters escaped, by the loaded library; the
// address unchanged when the library cannot do it.
std::string canonicalizeUrl(const std::string& url);

// Stores the library's report of its last failure in the record; returns the
// error number.
int recordTransportError(RegistrationRecord& record);

// Closes the connection, then the session; only after a successful open.
void closeScoreConnection();

// For tests: post to host:port in place of the score host.
void useScoreServerForTesting(const std::string& host, uint16_t port);
// For tests: forget the loaded library, so the next open asks the loader that
// is installed now.
void forgetHttpLibraryForTesting();

} // namespace online
