// Text made safe for where it goes: HTML text and attributes, JSON strings.
#pragma once

#include <string>

namespace server {

std::string escapeHtml(const std::string& text);
std::string jsonString(const std::string& text);
// Percent-encoding for a value inside a URL's query.
std::string urlEncode(const std::string& text);

} // namespace server
