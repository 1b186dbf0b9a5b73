// The HTTP library over libcurl's easy and URL interfaces, loaded by file name
// with dlopen when first needed.
#pragma once

#include "platform/http.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The file names of Debian's two flavours, OpenSSL first, then GnuTLS; either
// serves, since only plain HTTP is spoken.
inline const std::vector<std::string> CurlLibraryNames = {"libcurl.so.4", "libcurl-gnutls.so.4"};

class CurlHttpLoader final : public HttpLoader {
public:
    // The files dlopen looks for, in order; tests name ones that do not exist
    // or that are not libcurl.
    explicit CurlHttpLoader(std::vector<std::string> libraryNames = CurlLibraryNames);
    ~CurlHttpLoader() override;
    HttpLibrary* load() override;

private:
    std::vector<std::string> libraryNames_;
    std::unique_ptr<HttpLibrary> library_;
};

// Installs a loader of the system's libcurl as the process-wide one.
void installCurlHttp();

} // namespace platform
