/*
 * Sends the registration record as a form to the score host and reads the answer back into it.
 * registerScore opens the connection, calls sendRegistration and closes it again. sendRegistration
 * builds the form from the record and from facts about the machine, posts it with postForm and
 * parses the reply. The reply's first number is the result code and the number on its second line
 * is the version. The parsing helpers accept leading white space and a sign, as the C library's
 * conversions do.
 */
#include "online/registration.h"

#include "online/computer_id.h"
#include "online/http_transport.h"

#include <algorithm>
#include <climits>

namespace online {
namespace {

std::string decimal(int32_t value)
{
    return std::to_string(value);
}

// The unsigned overload prints values above INT_MAX as they are; fields that should read as signed
// are converted through asSigned first.
std::string decimal(uint32_t value)
{
    return std::to_string(value);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t skipWhiteSpace(const std::string& text, size_t at)
{
    // Skips a space and '\t' to '\r' (tab, LF, VT, FF, CR), the white space of the C locale.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    return at;
}

bool startsWithNumber(const std::string& text)
{
    size_t at = skipWhiteSpace(text, 0);
    // A sign counts only when a digit follows. "+7" is a number, but "+x" and "-" are not, so
    // those replies get MalformedReplyCode rather than leadingNumber's 0.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    return at < text.size() && isDigit(text[at]);
}

// A leading decimal number as the C library reads one: white space, an optional
// sign, digits; 0 when there are none. Kept within 32 bits.
int32_t leadingNumber(const std::string& text, size_t at)
{
    at = skipWhiteSpace(text, at);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t(INT_MAX) + 1);
    value = negative ? -value : std::min<int64_t>(value, INT_MAX);
    return static_cast<int32_t>(value);
}

std::string registrationForm(const RegistrationRecord& r, const std::atomic<bool>* abort)
{
    // The file's length comes from the same pass as its CRC, so the CRC first.
    uint32_t crc = checksumExecutable();
    uint32_t length = executableFileLength();
    // Reads the bits as signed, so a play time of 3000000000 ms is sent as -1294967296.
    auto asSigned = [](uint32_t v) { return static_cast<int32_t>(v); };

    std::string body;
    body += "f1=" + encodeField(r.userName);
    body += "&f2=" + decimal(r.gameId);
    body += "&f3=" + encodeField(r.password);
    body += "&f4=" + encodeField(decimal(r.score));
    body += "&f5=" + encodeField(decimal(asSigned(r.bestPlayTime)));
    body += "&f5b=" + encodeField(decimal(asSigned(r.totalPlayTime)));
    body += "&f6=" + encodeField(decimal(measureCpuSpeed(abort)));
    body += "&f7=" + encodeField(describeSystem());
    body += "&f8=" + encodeField(decimal(crc));
    body += "&f9=" + encodeField(decimal(length));
    body += "&fa=" + encodeField(decimal(r.score) + r.userName);
    // The sum wraps in 32 unsigned bits before it is read as signed, so no signed overflow can
    // occur.
    body += "&fb=" + encodeField(decimal(asSigned(length + static_cast<uint32_t>(r.score))));
    body += "&fc=" + encodeField(formatComputerId());
    body += "&fd=" + encodeField(decimal(r.bestTeam));
    body += "&fe=" + encodeField(decimal(asSigned(r.bestScoreWords[0])));
    body += "&ff=" + encodeField(decimal(asSigned(r.bestScoreWords[1])));
    body += "&fg=" + encodeField(r.reserved[0]);
    body += "&fh=" + encodeField(r.reserved[1]);
    body += "&fi=" + encodeField(r.reserved[2]);
    return body;
}

} // namespace

RegistrationRecord& registrationRecord()
{
    // One record for the process, built on first use and shared by every caller.
    static RegistrationRecord record;
    return record;
}

void skipLeadingSpace(std::string& text)
{
    // When the text is all white space, find_first_not_of gives npos and the whole text is erased.
    text.erase(0, text.find_first_not_of(" \r\n\t"));
}

bool sendRegistration(RegistrationRecord& record, const std::atomic<bool>* abort)
{
    // The negation runs in unsigned arithmetic, so INT_MIN stays INT_MIN instead of overflowing.
    if (record.tampered)
        record.score = static_cast<int32_t>(0u - static_cast<uint32_t>(record.score));
    std::string reply;
    // When postForm fails, the fields set below keep their values, and the result code postForm
    // stored decides the return.
    if (postForm(record, RegistrationPath, registrationForm(record, abort), reply, abort)) {
        skipLeadingSpace(reply);
        record.resultCode = startsWithNumber(reply) ? leadingNumber(reply, 0) : MalformedReplyCode;
        size_t lineFeed = reply.find('\n');
        // The version is the number at the start of the second line. Without a line feed it is 0,
        // and it is also 0 when that line has no number. For example, "0\n1207" gives result code
        // 0 and version 1207.
        record.version = lineFeed == std::string::npos ? 0 : leadingNumber(reply, lineFeed + 1);
        // Keeps the first 255 characters of the reply, the second line included.
        record.statusText = reply.substr(0, StatusReplyLimit);
    }
    return record.resultCode == 0;
}

int registerScore(RegistrationRecord& record, const std::atomic<bool>* abort)
{
    ensureComputerId();
    // The record already holds the reason when the open fails, and there is nothing to close.
    if (!openScoreConnection(record))
        return -1;
    bool accepted = sendRegistration(record, abort);
    // Closed whatever the reply said, because the open succeeded.
    closeScoreConnection();
    return accepted ? 0 : -2;
}

} // namespace online
