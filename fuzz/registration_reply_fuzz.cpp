// The score server's reply to a registration, read through the whole
// registration with an HTTP library whose server answers with the input.
#include "online/registration.h"
#include "platform/headless/headless_machine.h"
#include "platform/http.h"
#include "platform/machine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Answers every call with success and every handle with the address of readAt; the only data it
// gives is reply, read from readAt onward.
class ReplyingLibrary final : public platform::HttpLibrary {
public:
    bool resolve(const std::string&) override { return true; }
    platform::HttpHandle internetOpen(const std::string&) override { return handle(); }
    platform::HttpHandle internetConnect(platform::HttpHandle, const std::string&, uint16_t, const std::string&,
                                         const std::string&) override
    {
        return handle();
    }
    platform::HttpHandle httpOpenRequest(platform::HttpHandle, const std::string&, const std::string&) override
    {
        // Each request restarts reading from the reply's first byte.
        readAt = 0;
        return handle();
    }
    bool httpSendRequest(platform::HttpHandle, const std::string&, const std::string&, const platform::HttpLimits&,
                         const platform::AbortFlag*) override
    {
        return true;
    }
    bool internetReadFile(platform::HttpHandle, char* buffer, uint32_t size, uint32_t& bytesRead) override
    {
        // Copies at most size bytes; once the reply is used up it still returns true, with
        // bytesRead 0.
        bytesRead = static_cast<uint32_t>(std::min<size_t>(size, reply.size() - readAt));
        std::memcpy(buffer, reply.data() + readAt, bytesRead);
        readAt += bytesRead;
        return true;
    }
    uint32_t internetGetLastResponseInfo(std::string& text) override
    {
        text.clear();
        return 0;
    }
    void internetCloseHandle(platform::HttpHandle) override {}
    bool internetCanonicalizeUrl(const std::string& url, std::string& canonical, size_t) override
    {
        canonical = url;
        return true;
    }

    std::string reply;
    size_t readAt = 0;

private:
    // Every handle returned is this same non-null address.
    platform::HttpHandle handle() { return reinterpret_cast<platform::HttpHandle>(&readAt); }
};

class Loader final : public platform::HttpLoader {
public:
    platform::HttpLibrary* load() override { return &library; }
    ReplyingLibrary library;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static so one loader and machine serve every input; only the reply is replaced per input.
    static Loader loader;
    static platform::HeadlessMachine machine;
    machine.readingsPerSecond = 1; // the processor count takes no real time
    platform::setHttpLoader(&loader);
    platform::setMachine(&machine);

    loader.library.reply.assign(reinterpret_cast<const char*>(data), size);
    online::RegistrationRecord record;
    record.userName = "anna@example.org";
    record.password = "secret";
    record.score = 1234;
    int outcome = online::registerScore(record);

    // A zero outcome must come with result code 0, and the only failure outcome allowed is -2.
    if ((outcome == 0) != (record.resultCode == 0) || (outcome != 0 && outcome != -2))
        std::abort();
    // The kept status text never exceeds StatusReplyLimit.
    if (record.statusText.size() > online::StatusReplyLimit)
        std::abort();
    // Looks at the first 16383 bytes for a number after leading whitespace: " 42" or "-7" count,
    // "-" alone or "x1" do not.
    std::string reply = loader.library.reply.substr(0, 16383);
    size_t first = reply.find_first_not_of(" \r\n\t\v\f");
    bool number =
        first != std::string::npos && ((reply[first] >= '0' && reply[first] <= '9') ||
                                       ((reply[first] == '+' || reply[first] == '-') && first + 1 < reply.size() &&
                                        reply[first + 1] >= '0' && reply[first + 1] <= '9'));
    // A reply that does not open with a number must be reported as MalformedReplyCode.
    if (!number && record.resultCode != online::MalformedReplyCode)
        std::abort();
    return 0;
}
