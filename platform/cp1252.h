// Windows-1252, the code page of every text inside the program, and UTF-8,
// the encoding of the desktop and of readable source files.
#pragma once

#include <string>

namespace platform {

std::string utf8FromCp1252(const std::string& text);
// Characters without a Windows-1252 byte become '?'.
std::string cp1252FromUtf8(const std::string& text);

} // namespace platform
