// Without libcurl the score functions fail as the online code expects, and
// stderr says once what is missing.
#include "platform/curl/curl_http.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(MissingLibcurl, SaysSoOnceAndTheLoaderFindsNoLibrary)
{
    platform::CurlHttpLoader missing({"libpuckvale-no-such-curl.so.4"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(missing.load(), nullptr);
    EXPECT_EQ(missing.load(), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("libcurl cannot be loaded (tried libpuckvale-no-such-curl.so.4)"), std::string::npos) << said;
}

} // namespace
