// The encoding the game applies to every value of its score form but the game
// id: each byte XORed with an 8-byte key and written as two upper-case
// hexadecimal digits. The server only ever needs the way back.
#pragma once

#include <optional>
#include <string>

namespace server {

// The value text behind an encoded field; nothing when the text is not an even
// number of hexadecimal digits.
std::optional<std::string> decodeField(const std::string& encoded);

} // namespace server
