// The compiled-in texts of the three languages: one row per text key, in the
// order in which a language load adds them.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace text {

enum class Language { Finnish = 0, English = 1, Swedish = 2 };

// Texts are written here in UTF-8 for the reader; "{web}" stands for the
// publisher's web host and "{league}" for the league's, both from resources/hosts.h.
struct TextRow {
    const char* key;
    const char* texts[3]; // indexed by Language
};

inline constexpr std::size_t TextRowCount = 78;

const std::array<TextRow, TextRowCount>& textRows();

// The row's text in the language as the program holds it: Windows-1252 bytes
// with the host names filled in.
std::string textFor(const TextRow& row, Language language);

} // namespace text
