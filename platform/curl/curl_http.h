// The HTTP library over libcurl's easy and URL interfaces, loaded by file name
// with dlopen when first needed.
#pragma once

#include "platform/http.h"

#include <memory>
#include <string>

namespace platform {

inline constexpr char CurlLibraryName[] = "libcurl.so.4";

class CurlHttpLoader final : public HttpLoader {
public:
    // The name is the file dlopen looks for; tests name one that does not exist
    // or that is not libcurl.
    explicit CurlHttpLoader(std::string libraryName = CurlLibraryName);
    ~CurlHttpLoader() override;
    HttpLibrary* load() override;

private:
    std::string libraryName_;
    std::unique_ptr<HttpLibrary> library_;
};

// Installs a loader of the system's libcurl as the process-wide one.
void installCurlHttp();

} // namespace platform
