// The site's texts in Finnish, English and Swedish, and which one a request
// gets: the switch (?lang=), then the cookie it set, then Accept-Language.
#pragma once

#include <string>

namespace server {

enum class Language { Finnish, English, Swedish };

// "fi", "en", "sv".
const char* languageCode(Language language);
bool languageFromCode(const std::string& code, Language& language);
// The first supported language of the highest weight; Finnish when none is.
Language languageFromAcceptHeader(const std::string& header);

// The text of the key in the language; the key itself when there is none.
const std::string& text(Language language, const std::string& key);

} // namespace server
