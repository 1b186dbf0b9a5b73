/*
 * Checks the built-in string tables and the Localizer that loads them. expectedRows mirrors
 * text::textRows() row for row, holding the exact bytes of each short text per language. Long
 * dialog bodies, marked by null, get shape checks instead: length, CRLF line breaks, no extra '?'
 * and no leftover "{web}". The Lookup and Load tests cover misses, case, duplicate keys, copying
 * of added texts, pointer stability while the table grows, and replacement on a second load.
 */
#include "resources/hosts.h"
#include "text/localizer.h"
#include "text/string_tables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using text::Language;
using text::Localizer;

// The expected Windows-1252 bytes of every short text, written out byte by
// byte so that the check does not depend on the UTF-8 conversion. Null marks a
// long dialog body, checked separately.
struct Expected {
    // Looked up with Localizer::lookup and compared against text::textRows() at the same index.
    const char* key;
    // Null in a language column marks a long body; LongTextsExistInEveryLanguageWithCrLfLineBreaks
    // treats a row as a body for exactly the languages where this is null.
    const char* finnish;
    const char* english;
    const char* swedish;
};

// The order must match text::textRows(): KeysAreAllInTheirOrder checks it, and the long-text test
// uses the same index i to fetch the source text.
const Expected expectedRows[] = {
    {"[txt_info_gamerules_head]", "Peliohjeet", "How to play", "Spelinstruktioner"},
    {"[txt_info_gamerules_body]", nullptr, nullptr, nullptr},
    {"[txt_info_compoinfo_head]", "Kilpailutietoa", "Info about competition", "T\xE4vlingsinformation"},
    {"[txt_info_compoinfo_body]", nullptr, nullptr, nullptr},
    {"[txt_info_comporules_head]", "Kilpailus\xE4\xE4nn\xF6t", "Rules of competition", "T\xE4vlingsregler"},
    {"[txt_info_comporules_body]", nullptr, nullptr, nullptr},
    {"[txt_info_tolvar_head]", "Tietoa palvelusta www.tolvar.example", "About www.tolvar.example",
     "Om www.tolvar.example"},
    {"[txt_info_tolvar_body]", nullptr, nullptr, nullptr},
    {"[ok]", "OK", "OK", "OK"},
    {"[cancel]", "Lopeta", "Cancel", "Avbryt"},
    {"[yes]", "Kyll\xE4", "Yes", "Ja"},
    {"[no]", "Ei", "No", "Nej"},
    {"[regquery_head]", "Pisteiden rekister\xF6inti", "Register your score", "Registrera po\xE4ng"},
    {"[regquery_body]", "Haluatko rekister\xF6id\xE4 pisteesi ja osallistua kilpailuun? (vaatii internet-yhteyden)",
     "Do you want to register your score and join in the competition? (requires Internet connection)",
     "Vill du registrera din po\xE4ng och vara med och t\xE4vla? (kr\xE4ver Internetanslutning)"},
    {"[reg_head_begin]", "Rekister\xF6i pisteesi  (", "Register your score (", "Registrera din po\xE4ng ("},
    {"[reg_head_end]", ")", ")", ")"},
    {"[reg_body]", nullptr, nullptr, nullptr},
    {"[reg_newuser_btn]", "Uusi k\xE4ytt\xE4j\xE4", "New User", "Ny anv\xE4ndare"},
    {"[reg_sending_btn]", "L\xE4het\xE4n...", "Sending...", "Skickar..."},
    {"[reg_again_btn]", "Yrit\xE4 uudelleen", "Try again", "F\xF6rs\xF6k igen"},
    {"[reg_user_grp]", "K\xE4ytt\xE4j\xE4tunnus (s\xE4hk\xF6postiosoite)", "Username (e-mail address)",
     "Anv\xE4ndarnamn (e-postadress)"},
    {"[reg_passwd_grp]", "Salasana", "Password", "L\xF6senord"},
    {"[regok_head]", "Kiitos rekister\xF6innist\xE4si!", "Reg OK", "Tack f\xF6r din registrering!"},
    {"[regok_body]", nullptr, nullptr, nullptr},
    {"[mnu_game]", "Peli", "Game", "Spel"},
    {"[mnu_game_new]", "Uusi Peli (F1)", "New Game (F1)", "Nytt spel (F1)"},
    {"[mnu_game_start]", "Aloita Peli (space)", "Start Game (space)", "Starta spel (mellanslag)"},
    {"[mnu_game_quit]", "Lopeta Peli (Alt+F4)", "Quit (Alt+F4)", "Avsluta (Alt+F4)"},
    {"[mnu_info]", "Info", "Info", "Info"},
    {"[mnu_info_gamerules]", "Peliohjeet", "How to play", "Spelinstruktioner"},
    {"[mnu_info_compoinfo]", "Kilpailutietoa", "Info about competition", "T\xE4vlingsinformation"},
    {"[mnu_info_comporules]", "Kilpailus\xE4\xE4nn\xF6t", "Rules of competition", "T\xE4vlingsregler"},
    {"[mnu_info_tolvar]", "Tietoa palvelusta www.tolvar.example", "About www.tolvar.example", "Om www.tolvar.example"},
    {"[mnu_inet]", "Internet", "Internet", "Internet"},
    {"[mnu_inet_reg]", "Rekister\xF6i pisteesi", "Register score", "Registrera po\xE4ng"},
    {"[mnu_inet_send]", "L\xE4het\xE4 peli kavereille", "Send the game to a friend", "Skicka spelet till en v\xE4n"},
    {"[mnu_inet_tolvar]", "www.tolvar.example", "www.tolvar.example", "www.tolvar.example"},
    {"[mnu_inet_client]", "www.rinkcup.example", "www.rinkcup.example", "www.rinkcup.example"},
    {"[mnu_settings]", "Asetukset", "Settings", "Inst\xE4llningar"},
    {"[mnu_settings_mus_on]", "Musiikki p\xE4\xE4lle", "Music On", "Musik P\xE5"},
    {"[mnu_settings_mus_off]", "Musiikki pois", "Music Off", "Musik Av"},
    {"[mnu_settings_sfx_on]", "\xC4\xE4niefektit p\xE4\xE4lle", "Sound Fx On", "Ljudeffekter P\xE5"},
    {"[mnu_settings_sfx_off]", "\xC4\xE4niefektit pois", "Sound Fx Off", "Ljudeffekter Av"},
    {"[mnu_lang]", "Language", "Language", "Language"},
    {"[mnu_lang_eng]", "English", "English", "English"},
    {"[mnu_lang_fin]", "Finnish", "Finnish", "Finnish"},
    {"[mnu_lang_swe]", "Swedish", "Swedish", "Swedish"},
    {"[bgrp_gamerules]", "Peliohjeet", "How to play", "Spelinstruktioner"},
    {"[bgrp_compoinfo]", "Kilpailutietoa", "Info about\ncompetition", "T\xE4vlings-\ninformation"},
    {"[bgrp_comporules]", "Kilpailus\xE4\xE4nn\xF6t", "Rules of\ncompetition", "T\xE4vlings-\nregler"},
    {"[bgrp_reg]", "Rekister\xF6i pisteesi", "Register score", "Registrera po\xE4ng"},
    {"[bgrp_send]", "L\xE4het\xE4 peli\nkavereille", "Send the game\nto a friend", "Skicka spelet\ntill en v\xE4n"},
    {"[bgrp_tolvarwww]", "www.tolvar.example", "www.tolvar.example", "www.tolvar.example"},
    {"[bgrp_clientwww]", "www.rinkcup.example", "www.rinkcup.example", "www.rinkcup.example"},
    {"[sendgame_head]", "L\xE4het\xE4 peli kavereille", "Send the game to a friend", "Skicka spelet till en v\xE4n"},
    {"[sendgame_body]", nullptr, nullptr, nullptr},
    {"[sendgame_sender]", "Sinun s\xE4hk\xF6postiosoitteesi (l\xE4hett\xE4j\xE4):", "Your e-mail address (sender):",
     "Din e-postadress (avs\xE4ndare):"},
    {"[sendgame_recipient]", "Yst\xE4v\xE4si s\xE4hk\xF6postiosoite (vastaanottaja):",
     "Your friend's e-mail address (recipient):", "Din v\xE4ns e-postadress (mottagare):"},
    {"[sendgame_send]", "L\xE4het\xE4", "Send", "Skicka"},
    {"[sent_head]", "Peli on l\xE4hetetty", "The game has been sent", "Spelet \xE4r nu skickat"},
    {"[sent_body]", "Haluatko l\xE4hett\xE4\xE4 pelin muille yst\xE4ville nyt?",
     "Do you want to send the game to more friends now?", "Vill du skicka spelet till fler v\xE4nner nu?"},
    {"[sponsor_head]", "Sponsoroi Rink Cup -joukkuetta!", "Sponsor a Rink Cup team!", "Sponsra ett lag i Rink Cup!"},
    {"[sponsor_body]", nullptr, nullptr, nullptr},
    {"[sponsor_now]", "Sponsoroi nyt", "Sponsor Now", "Sponsra Nu"},
    {"[sponsor_more]", "Lis\xE4tietoja", "More Information", "Mer Information"},
    {"[sponsor_later]", "Sponsoroi my\xF6hemmin", "Sponsor Later", "Sponsra Senare"},
    {"[sponsor_more_body]", nullptr, nullptr, nullptr},
    {"[space_continue]", "Paina v\xE4lily\xF6nti\xE4 jatkaaksesi.", "Press space to continue...",
     "Mellanslag f\xF6r att forts\xE4tta..."},
    {"[choose_team]", "Valitse joukkue\nnuolin\xE4pp\xE4imill\xE4, aloita\npainamalla v\xE4lily\xF6nti\xE4",
     "Use arrow keys to\nchoose team and then\nstart by pressing space.",
     "V\xE4lj lag med\npiltangenterna och\nstarta med mellanslag."},
    {"[net_err_head]", "Rekister\xF6inti ei onnistunut", "Registration failed", "Registreringen misslyckades"},
    {"[net_err_timeout]", "Pistepalvelin ei vastannut ajoissa. Yrit\xE4 my\xF6hemmin uudelleen.",
     "The score server did not answer in time. Please try again later.",
     "Po\xE4ngservern svarade inte i tid. F\xF6rs\xF6k igen senare."},
    {"[net_err_refused]", "Pistepalvelin ei ottanut yhteytt\xE4 vastaan. Yrit\xE4 my\xF6hemmin uudelleen.",
     "The score server refused the connection. Please try again later.",
     "Po\xE4ngservern tog inte emot anslutningen. F\xF6rs\xF6k igen senare."},
    {"[net_err_no_host]", "Pistepalvelinta ei l\xF6ytynyt. Tarkista internet-yhteytesi ja yrit\xE4 uudelleen.",
     "The score server could not be found. Check your Internet connection and try again.",
     "Po\xE4ngservern kunde inte hittas. Kontrollera din Internetanslutning och f\xF6rs\xF6k igen."},
    {"[net_err_server]", "Pistepalvelin ilmoitti virheest\xE4. Yrit\xE4 my\xF6hemmin uudelleen.",
     "The score server reported an error. Please try again later.",
     "Po\xE4ngservern rapporterade ett fel. F\xF6rs\xF6k igen senare."},
    {"[net_err_broken]", "Yhteys pistepalvelimeen katkesi. Yrit\xE4 uudelleen.",
     "The connection to the score server was broken off. Please try again.",
     "Anslutningen till po\xE4ngservern br\xF6ts. F\xF6rs\xF6k igen."},
    {"[net_err_other]", "Pisteit\xE4si ei voitu rekister\xF6id\xE4 (virhe {code}). Yrit\xE4 my\xF6hemmin uudelleen.",
     "Your score could not be registered (error {code}). Please try again later.",
     "Din po\xE4ng kunde inte registreras (fel {code}). F\xF6rs\xF6k igen senare."},
    {"[browser_error_head]", "Virhe", "Error", "Fel"},
    {"[browser_error_body]", "Selainikkunaa ei voitu avata", "Unable to open web browser window",
     "Det gick inte att \xF6ppna ett webbl\xE4sarf\xF6nster"},
};

// The order in which the loops load languages into one reused Localizer.
constexpr Language languages[] = {Language::Finnish, Language::English, Language::Swedish};

// Picks the column for a language; the final return is reached only if language holds none of the
// three listed values.
const char* expectedText(const Expected& row, Language language)
{
    switch (language) {
    case Language::Finnish:
        return row.finnish;
    case Language::English:
        return row.english;
    case Language::Swedish:
        return row.swedish;
    }
    return nullptr;
}

// Only for failure messages; any value other than Finnish or English is named Swedish.
const char* languageName(Language language)
{
    return language == Language::Finnish ? "Finnish" : language == Language::English ? "English" : "Swedish";
}

TEST(StringTables, KeysAreAllInTheirOrder)
{
    const auto& rows = text::textRows();
    // ASSERT stops here when the sizes differ, so the loop never indexes past the end of
    // expectedRows.
    ASSERT_EQ(std::size(expectedRows), rows.size());
    // Failures report the row counted from 1.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_STREQ(expectedRows[i].key, rows[i].key) << "row " << i + 1;
}

// One Localizer is reused across all three loads, which relies on a load replacing the table (see
// ASecondLoadReplacesTheTable). Body rows are skipped.
TEST(StringTables, EveryShortTextIsExactlyItsWindows1252Bytes)
{
    Localizer localizer;
    for (Language language : languages) {
        localizer.load(language);
        for (const Expected& row : expectedRows) {
            const char* expected = expectedText(row, language);
            if (expected) {
                // Wrapping expected in std::string makes EXPECT_EQ compare the bytes, not the
                // pointers.
                EXPECT_EQ(std::string(expected), localizer.lookup(row.key)) << languageName(language) << " " << row.key;
            }
        }
    }
}

TEST(StringTables, LongTextsExistInEveryLanguageWithCrLfLineBreaks)
{
    Localizer localizer;
    for (Language language : languages) {
        localizer.load(language);
        for (size_t i = 0; i < std::size(expectedRows); ++i) {
            if (expectedText(expectedRows[i], language))
                continue;
            const char* key = expectedRows[i].key;
            std::string body = localizer.lookup(key);
            SCOPED_TRACE(std::string(languageName(language)) + " " + key);
            // A missing body ends the test at once, since the checks below would only repeat the
            // failure.
            ASSERT_NE(Localizer::Missing, body);
            // At least 81 bytes.
            EXPECT_GT(body.size(), 80u);
            EXPECT_NE(std::string::npos, body.find("\r\n"));
            // Each '\n' must follow a '\r' and each '\r' must precede a '\n': "a\r\nb" passes,
            // "a\nb" fails at 1 and "a\rb" fails at 1.
            for (size_t at = 0; at < body.size(); ++at) {
                if (body[at] == '\n') {
                    EXPECT_TRUE(at > 0 && body[at - 1] == '\r') << "lone line feed at " << at;
                }
                if (body[at] == '\r') {
                    EXPECT_TRUE(at + 1 < body.size() && body[at + 1] == '\n') << "lone carriage return at " << at;
                }
            }
            // Every character of the source has a Windows-1252 byte: the
            // conversion put no '?' of its own into the text.
            const char* source = text::textRows()[i].texts[static_cast<int>(language)];
            EXPECT_EQ(std::count(source, source + std::char_traits<char>::length(source), '?'),
                      std::count(body.begin(), body.end(), '?'));
            // No literal "{web}" remains in the loaded body.
            EXPECT_EQ(std::string::npos, body.find("{web}"));
        }
    }
}

TEST(StringTables, TextsNameTheSitesOfTheHostsHeader)
{
    Localizer localizer;
    localizer.loadSwedish();
    EXPECT_STREQ(resources::PublisherWebHost, localizer.lookup("[mnu_inet_tolvar]"));
    EXPECT_STREQ(resources::LeagueWebHost, localizer.lookup("[mnu_inet_client]"));
    // The site name reaches long bodies too, not only the single-line menu texts.
    EXPECT_NE(std::string::npos, std::string(localizer.lookup("[regok_body]")).find(resources::PublisherWebHost));
}

TEST(StringTables, BodiesUseTheNoBreakSpaceAndTheEnDashAsSingleBytes)
{
    Localizer localizer;
    localizer.loadEnglish();
    std::string info = localizer.lookup("[txt_info_compoinfo_body]");
    // The literal is split because 'D', 'e' and 'c' are hex digits: written as one literal, the
    // escape would swallow them into a single out-of-range escape.
    EXPECT_NE(std::string::npos, info.find("1\xA0"
                                           "December"));
    // No split needed here: the space after the escape is not a hex digit.
    EXPECT_NE(std::string::npos, info.find(" \x96 "));
    // Split for the same reason: '5' is a hex digit.
    EXPECT_NE(std::string::npos, info.find("\x80"
                                           "5,000"));
}

TEST(Lookup, HitsMissesAndCase)
{
    Localizer localizer;
    // Looking up in a table that was never loaded gives the miss text, not null.
    EXPECT_STREQ("[translation missing]", localizer.lookup("[mnu_game_new]")) << "empty table";
    localizer.loadEnglish();
    EXPECT_STREQ("New Game (F1)", localizer.lookup("[mnu_game_new]"));
    // Keys match only in their exact case and with both brackets; the empty key is a plain miss.
    EXPECT_STREQ("[translation missing]", localizer.lookup("[MNU_GAME_NEW]"));
    EXPECT_STREQ("[translation missing]", localizer.lookup("[mnu_game_new"));
    EXPECT_STREQ("[translation missing]", localizer.lookup(""));
    localizer.loadSwedish();
    EXPECT_STREQ("Nytt spel (F1)", localizer.lookup("[mnu_game_new]"));
    localizer.clear();
    // clear() empties the table, and lookups go back to missing.
    EXPECT_EQ(0, localizer.count());
    EXPECT_STREQ("[translation missing]", localizer.lookup("[mnu_game_new]"));
}

// addText keeps both entries of a duplicate key (count 2), but lookup returns the first one added.
TEST(Lookup, FirstOfDuplicateKeysWinsAndTextsAreCopies)
{
    Localizer localizer;
    std::string key = "[k]";
    std::string value = "first";
    localizer.addText(key, value);
    localizer.addText("[k]", "second");
    // Changing the caller's strings after addText leaves the stored key "[k]" and text "first"
    // unchanged.
    key[1] = 'x';
    value[0] = 'F';
    EXPECT_EQ(2, localizer.count());
    EXPECT_STREQ("first", localizer.lookup("[k]"));
}

TEST(Lookup, TextStaysPutWhileTheTableGrows)
{
    Localizer localizer;
    localizer.loadFinnish();
    const char* ok = localizer.lookup("[ok]");
    // 1000 additions force the table to grow, and the text pointer fetched before must still be
    // the same pointer afterwards.
    for (int i = 0; i < 1000; ++i)
        localizer.addText("[extra_" + std::to_string(i) + "]", "x");
    EXPECT_EQ(ok, localizer.lookup("[ok]"));
    EXPECT_STREQ("OK", ok);
}

TEST(Load, ASecondLoadReplacesTheTable)
{
    Localizer localizer;
    localizer.loadEnglish();
    // A second load of the same language does not append: the count stays TextRowCount rather than
    // doubling.
    EXPECT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    localizer.loadEnglish();
    EXPECT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    localizer.loadFinnish();
    EXPECT_EQ(static_cast<int>(text::TextRowCount), localizer.count());
    // After switching to Finnish, the rows hold Finnish texts, not the English ones of before.
    EXPECT_STREQ("Lopeta", localizer.lookup("[cancel]"));
}

TEST(Load, LanguageMenuReadsInEnglishInEveryLanguage)
{
    Localizer localizer;
    for (Language language : languages) {
        localizer.load(language);
        // All four Language-menu keys give English texts whichever language is loaded.
        EXPECT_STREQ("Language", localizer.lookup("[mnu_lang]")) << languageName(language);
        EXPECT_STREQ("English", localizer.lookup("[mnu_lang_eng]")) << languageName(language);
        EXPECT_STREQ("Finnish", localizer.lookup("[mnu_lang_fin]")) << languageName(language);
        EXPECT_STREQ("Swedish", localizer.lookup("[mnu_lang_swe]")) << languageName(language);
    }
}

} // namespace
