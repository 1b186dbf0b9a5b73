/*
 * Supplies the web site's fixed texts in Finnish, English and Swedish, and chooses a language from
 * a short code or from a browser's Accept-Language header. table() maps each text key to three
 * strings, and text() indexes that array with the Language value cast to a number, so the array
 * order fi, en, sv has to match the enum's numbering. languageFromAcceptHeader reads each header
 * entry through languageFromCode and keeps the recognised one with the highest weight. Finnish is
 * the fallback both when the header names nothing usable and when languageCode meets a value it
 * does not list.
 */
#include "server/texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace server {
namespace {

using Texts = std::array<std::string, 3>; // fi, en, sv

// The map is a function-local static, so it is built on the first call, and C++11 makes that first
// build thread-safe. It lives until the program ends, which lets text() return references into it.
const std::map<std::string, Texts>& table()
{
    // Each entry holds exactly three strings in fi, en, sv order. The limits written into the
    // texts (passwords of 6–16 characters, addresses of at most 64) repeat rules that are enforced
    // elsewhere, so they must be edited together with those rules.
    static const std::map<std::string, Texts> texts = {
        {"language_name", {"Suomi", "English", "Svenska"}},
        {"site_title", {"Puckvale – kilpailu", "Puckvale – competition", "Puckvale – tävling"}},
        {"nav_board", {"Tulokset", "Leaderboard", "Resultat"}},
        {"nav_signup", {"Rekisteröidy", "Sign up", "Registrera dig"}},
        {"nav_user", {"Omat tulokset", "My scores", "Mina resultat"}},
        {"nav_logout", {"Kirjaudu ulos", "Log out", "Logga ut"}},
        {"board_all", {"Kaikkien aikojen parhaat", "All time", "Genom tiderna"}},
        {"board_week", {"Tämä viikko", "This week", "Denna vecka"}},
        {"board_teams", {"Joukkueittain", "By team", "Per lag"}},
        {"col_rank", {"Sija", "Rank", "Plats"}},
        {"col_player", {"Pelaaja", "Player", "Spelare"}},
        {"col_score", {"Pisteet", "Score", "Poäng"}},
        {"col_date", {"Päivä", "Date", "Datum"}},
        {"col_team", {"Joukkue", "Team", "Lag"}},
        {"col_status", {"Tila", "Status", "Status"}},
        {"no_scores", {"Ei vielä tuloksia.", "No scores yet.", "Inga resultat än."}},
        {"signup_head", {"Uusi käyttäjä", "New user", "Ny användare"}},
        {"signup_intro",
         {"Rekisteröidy sähköpostiosoitteella. Samalla osoitteella ja salasanalla lähetät tuloksesi pelistä.",
          "Sign up with your e-mail address. The game sends your scores with the same address and password.",
          "Registrera dig med din e-postadress. Spelet skickar dina resultat med samma adress och lösenord."}},
        {"field_email", {"Sähköpostiosoite", "E-mail address", "E-postadress"}},
        {"field_password", {"Salasana (6–16 merkkiä)", "Password (6–16 characters)", "Lösenord (6–16 tecken)"}},
        {"field_repeat", {"Salasana uudelleen", "Password again", "Lösenordet igen"}},
        {"field_new_password",
         {"Uusi salasana (6–16 merkkiä)", "New password (6–16 characters)", "Nytt lösenord (6–16 tecken)"}},
        {"signup_button", {"Rekisteröidy", "Sign up", "Registrera"}},
        {"signup_bad_email",
         {"Anna kelvollinen sähköpostiosoite (enintään 64 merkkiä).",
          "Give a valid e-mail address (at most 64 characters).", "Ange en giltig e-postadress (högst 64 tecken)."}},
        {"signup_bad_password",
         {"Salasanan pituus on 6–16 merkkiä.", "The password must have 6 to 16 characters.",
          "Lösenordet ska ha 6–16 tecken."}},
        {"signup_mismatch",
         {"Salasanat eivät täsmää.", "The passwords do not match.", "Lösenorden stämmer inte överens."}},
        {"signup_taken",
         {"Osoite on jo käytössä.", "That address is already signed up.", "Adressen är redan registrerad."}},
        {"signup_done",
         {"Tervetuloa! Voit nyt lähettää tuloksesi pelistä.",
          "Welcome! You can now register your scores from the game.",
          "Välkommen! Nu kan du skicka dina resultat från spelet."}},
        {"login_head", {"Kirjaudu", "Log in", "Logga in"}},
        {"login_button", {"Kirjaudu", "Log in", "Logga in"}},
        {"login_failed", {"Väärä osoite tai salasana.", "Wrong address or password.", "Fel adress eller lösenord."}},
        {"forgot_password", {"Unohtuiko salasana?", "Forgot your password?", "Glömt lösenordet?"}},
        {"user_head", {"Omat tulokset", "My scores", "Mina resultat"}},
        {"user_no_scores", {"Ei lähetettyjä tuloksia.", "No scores registered yet.", "Inga registrerade resultat."}},
        {"status_counted", {"mukana", "counted", "räknas"}},
        {"status_not_counted", {"ei mukana", "not counted", "räknas inte"}},
        {"getpass_head", {"Salasanamuistutus", "Password reminder", "Lösenordspåminnelse"}},
        {"getpass_intro",
         {"Lähetämme osoitteeseen linkin, jolla voit vaihtaa salasanan.",
          "We send a link to the address with which you can set a new password.",
          "Vi skickar en länk till adressen som du kan byta lösenord med."}},
        {"getpass_button", {"Lähetä linkki", "Send the link", "Skicka länken"}},
        {"getpass_sent",
         {"Jos osoite on rekisteröity, linkki on lähetetty siihen.",
          "If the address is signed up, the link has been sent to it.",
          "Om adressen är registrerad har länken skickats till den."}},
        {"reset_head", {"Uusi salasana", "New password", "Nytt lösenord"}},
        {"reset_button", {"Vaihda salasana", "Set the password", "Byt lösenord"}},
        {"reset_done", {"Salasana vaihdettu.", "Your password has been changed.", "Lösenordet är bytt."}},
        {"reset_invalid",
         {"Linkki on vanhentunut tai jo käytetty.", "The link has expired or was already used.",
          "Länken har gått ut eller redan använts."}},
        {"version_head", {"Uusi versio", "New version", "Ny version"}},
        {"version_body",
         {"Pelistä on saatavilla uudempi versio:", "A newer version of the game is available:",
          "En nyare version av spelet finns:"}},
        {"version_current",
         {"Palvelimen nykyinen versio:", "The server's current version:", "Serverns aktuella version:"}},
        {"dll_head", {"HTTP-kirjasto puuttuu", "The HTTP library is missing", "HTTP-biblioteket saknas"}},
        {"dll_body",
         {"Peli lähettää tulokset libcurl-kirjaston avulla. Asenna se (Debianissa: apt install libcurl4) ja "
          "yritä uudelleen.",
          "The game sends scores through the libcurl library. Install it (on Debian: apt install libcurl4) and try "
          "again.",
          "Spelet skickar resultat med biblioteket libcurl. Installera det (i Debian: apt install libcurl4) och "
          "försök igen."}},
        {"sendgame_head", {"Lähetä peli kaverille", "Send the game to a friend", "Skicka spelet till en vän"}},
        {"sendgame_done",
         {"Kutsu on lähetetty osoitteeseen", "The invitation has been sent to", "Inbjudan har skickats till"}},
        {"sendgame_bad",
         {"Anna sekä oma että kaverin sähköpostiosoite.", "Give both your own and your friend's e-mail address.",
          "Ange både din egen och din väns e-postadress."}},
        {"too_many",
         {"Liian monta pyyntöä. Yritä hetken kuluttua uudelleen.", "Too many requests. Try again in a minute.",
          "För många förfrågningar. Försök igen om en stund."}},
        {"server_error",
         {"Palvelimella tapahtui virhe. Yritä uudelleen.", "The server had a problem. Please try again.",
          "Servern fick ett fel. Försök igen."}},
        {"not_found", {"Sivua ei löydy.", "Page not found.", "Sidan finns inte."}},
        {"bad_request", {"Virheellinen pyyntö.", "Bad request.", "Felaktig förfrågan."}},
        {"mail_reset_subject", {"Puckvale: uusi salasana", "Puckvale: a new password", "Puckvale: nytt lösenord"}},
        {"mail_reset_body",
         {"Vaihda salasanasi tästä linkistä (voimassa tunnin):", "Set a new password with this link (valid one hour):",
          "Byt lösenord med den här länken (giltig en timme):"}},
        {"mail_sendgame_subject",
         {"Kaverisi lähetti sinulle Puckvale-pelin", "A friend sent you the Puckvale game",
          "En vän skickade dig spelet Puckvale"}},
        {"mail_sendgame_body",
         {"lähetti sinulle Puckvale-jääkiekkopelin. Lataa se täältä:",
          "sent you the Puckvale ice-hockey game. Get it here:",
          "skickade dig ishockeyspelet Puckvale. Hämta det här:"}},
    };
    // Callers get a reference, never a copy, so repeated lookups do not copy the map.
    return texts;
}

} // namespace

// The default branch covers Finnish and any other value, so only English and Swedish get codes of
// their own.
const char* languageCode(Language language)
{
    // The default branch answers "fi" for Finnish and for any value not listed.
    switch (language) {
    case Language::English:
        return "en";
    case Language::Swedish:
        return "sv";
    default:
        return "fi";
    }
}

// Recognises a code by its first two letters, in any case, and ignores whatever region follows.
// "EN-gb" and "sv_FI" are accepted, but "eng" is rejected because its third character is not '-'
// or '_'. On false, language is left unchanged.
bool languageFromCode(const std::string& code, Language& language)
{
    // substr copes with codes shorter than two characters: "e" becomes "e" and then matches
    // nothing.
    std::string lower = code.substr(0, 2);
    // Each char is passed to tolower as an unsigned char, because passing a negative char value
    // (bytes above 127) to tolower is undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (code.size() > 2 && code[2] != '-' && code[2] != '_')
        return false;
    if (lower == "fi")
        language = Language::Finnish;
    else if (lower == "en")
        language = Language::English;
    else if (lower == "sv")
        language = Language::Swedish;
    else
        return false;
    return true;
}

// Tracing "sv;q=0.8, en, fi;q=0.9": sv is taken at 0.8, en replaces it at the default weight 1,
// and fi at 0.9 does not beat 1, so the answer is English. An empty header, or one with no known
// language, gives Finnish.
Language languageFromAcceptHeader(const std::string& header)
{
    Language best = Language::Finnish;
    // The starting weight 0 means an entry wins only with a weight strictly above zero, so "q=0"
    // entries are never chosen. Because a later entry must also be strictly heavier, the first of
    // several equal-weight entries wins.
    double bestWeight = 0;
    std::stringstream items(header);
    std::string item;
    while (std::getline(items, item, ',')) {
        // The tag is the part before the first ';', trimmed of spaces and tabs. A blank item
        // becomes an empty tag, which languageFromCode rejects.
        std::string tag = item.substr(0, item.find(';'));
        tag.erase(0, tag.find_first_not_of(" \t"));
        // When the tag is all blanks, the first erase has already emptied it; find_last_not_of
        // then gives npos, npos + 1 wraps to 0, and erase(0) leaves the tag empty.
        tag.erase(tag.find_last_not_of(" \t") + 1);
        double weight = 1;
        // Only the exact text ";q=" is found, so "; q=0.5" is missed and that item keeps weight 1.
        // A value strtod cannot parse yields 0 and can never win.
        size_t q = item.find(";q=");
        if (q != std::string::npos)
            weight = std::strtod(item.c_str() + q + 3, nullptr);
        Language language;
        if (weight > bestWeight && languageFromCode(tag, language)) {
            best = language;
            bestWeight = weight;
        }
    }
    return best;
}

// An unknown key returns the caller's own key string, so a missing translation shows up on the
// page as its key. In that case the returned reference is valid only as long as the argument is.
const std::string& text(Language language, const std::string& key)
{
    auto found = table().find(key);
    if (found == table().end())
        return key;
    // Indexes the three-string array with the enum's numeric value; this depends on the fi, en, sv
    // order above matching the Language enum's numbering.
    return found->second[static_cast<size_t>(language)];
}

} // namespace server
