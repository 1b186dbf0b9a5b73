// The score registration: the one record that the log-in dialog fills, and the
// form post that sends it to the publisher's score server.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace online {

// The form's address on the score host.
inline constexpr char RegistrationPath[] = "/r0005.asp";

// What the status text keeps of a server's reply.
inline constexpr size_t StatusReplyLimit = 255;
// The result code of a reply that does not begin with a number (an empty page,
// an error page): not an acceptance, so the player's best score is kept and
// the dialog offers another try.
inline constexpr int32_t MalformedReplyCode = -3;

struct RegistrationRecord {
    std::string userName;       // e-mail address; the dialog takes at most 64 characters
    std::string password;       // the dialog takes at most 16 characters
    int32_t score = 0;          // negated by sendRegistration when tampered
    uint32_t bestPlayTime = 0;  // ms, of the game that set the best score
    uint32_t totalPlayTime = 0; // ms, earlier runs and this one
    bool tampered = false;
    // The reply's result code, or the failure code of the transport (-1: the
    // HTTP library or one of its entry points is missing).
    int32_t resultCode = 0;
    // The reply, or the transport's failure text; never shown.
    std::string statusText;
    int32_t version = 0; // the reply's second number
    int32_t gameId = 0;
    int32_t bestTeam = 0;
    // Where the best score's counter keeps its two words.
    uint32_t bestScoreWords[2] = {0, 0};
    std::string reserved[3]; // sent empty

    void clear() { *this = RegistrationRecord(); }
};

RegistrationRecord& registrationRecord();

// Posts the record's registration form. 0 when the reply's result code is 0,
// -1 when no connection could be opened, -2 otherwise; the record holds the
// result code, the version and the status text. Takes seconds (the processor
// count, the exchange): the dialog runs it off the window's thread, and
// setting abort ends it early with the cancelled code.
int registerScore(RegistrationRecord& record, const std::atomic<bool>* abort = nullptr);

// Builds the form, posts it and reads the reply into the record; true when the
// result code is 0. Needs an open score connection.
bool sendRegistration(RegistrationRecord& record, const std::atomic<bool>* abort = nullptr);

// Removes spaces, CRs, LFs and TABs from the start of the text.
void skipLeadingSpace(std::string& text);

} // namespace online
