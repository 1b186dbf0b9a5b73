/*
 * Holds every user-visible text of the program in three languages as a fixed array of rows, each a
 * bracketed key with one text per language column. textRows hands the whole array out, and textFor
 * takes one column of one row, fills in the {web} and {league} placeholders from the resource host
 * names and passes the result through cp1252FromUtf8. Localizer::load walks the rows in order and
 * adds each key with its text, and the same bracketed keys appear as the initial texts of menu
 * items and bar buttons, which the localizer looks up. The long dialog bodies are named arrays
 * defined first, while the short texts are written inline in the rows.
 */
#include "text/string_tables.h"

#include "platform/cp1252.h"
#include "resources/hosts.h"

#include <string_view>

namespace text {
namespace {

// The long dialog bodies. They are shown in multi-line edit boxes, so lines
// end in CR LF; \u00A0 is the no-break space.

const char gameRulesFi[] = "Inhottavat, hilseiset hirviöt, jotka pelaavat likaista peliä, ovat haastaneet joukkueesi. "
                           "Sinä kohtaat ne yksin!\r\n"
                           "\r\n"
                           "Mitä enemmän maaleja teet ja mitä nopeammin ne syntyvät, sitä enemmän saat pisteitä. "
                           "Hirviöt taklaavat eri voimalla, ja jokainen taklaus vie sinulta voimia, kunnes hirviö "
                           "voittaa. Poimi jäältä Lumora-pullo, niin saat osan energiastasi takaisin.\r\n"
                           "\r\n"
                           "Jos olet yhä pystyssä ottelun päättyessä, seuraava joukkue – entistä nopeampi ja rajumpi "
                           "– haastaa sinut heti.\r\n"
                           "\r\n"
                           "Näppäimet:\r\n"
                           "Nuoli vasemmalle  -  Käänny vasemmalle\r\n"
                           "Nuoli oikealle  -  Käänny oikealle\r\n"
                           "Nuoli ylös  -  Luistele eteenpäin\r\n"
                           "Nuoli alas  -  Pysähdy\r\n"
                           "Välilyönti  -  Laukaise\r\n"
                           "\r\n"
                           "Onnea peliin!";

// English column of the how-to-play body row; it has no placeholder, so textFor only converts it.
// Its paragraphs and control list follow the Finnish text above line for line.
const char gameRulesEn[] = "Your team has been challenged by a gang of loathsome, dandruff-ridden monsters who play "
                           "dirty. You take them on alone!\r\n"
                           "\r\n"
                           "The more goals you score, and the quicker you score them, the more points you get. The "
                           "monsters tackle with different strength, and every tackle costs you stamina until the "
                           "monster wins. Pick up a bottle of Lumora to get some of your energy back.\r\n"
                           "\r\n"
                           "If you are still standing when the game is over, the next team – faster and rougher – "
                           "challenges you at once.\r\n"
                           "\r\n"
                           "Controls:\r\n"
                           "Arrow left  -  Turn left\r\n"
                           "Arrow right  -  Turn right\r\n"
                           "Arrow up  -  Move forward\r\n"
                           "Arrow down  -  Stop\r\n"
                           "Spacebar  -  Shoot\r\n"
                           "\r\n"
                           "Good luck!";

// Swedish column of the same row, the third column, with the same paragraph breaks and two spaces
// on each side of the hyphen in the control list.
const char gameRulesSv[] = "Ditt lag har utmanats av vidriga, mjälliga monster som spelar fult. Du möter dem "
                           "ensam!\r\n"
                           "\r\n"
                           "Ju fler mål du gör, och ju snabbare du gör dem, desto fler poäng får du. Monstren "
                           "tacklar olika hårt, och varje tackling tar på krafterna tills monstret vinner. Plocka "
                           "upp en flaska Lumora så får du tillbaka en del av din energi.\r\n"
                           "\r\n"
                           "Står du fortfarande på benen när matchen är slut, utmanas du genast av nästa lag – "
                           "snabbare och tuffare än det förra.\r\n"
                           "\r\n"
                           "Tangenter:\r\n"
                           "Pil vänster  -  Sväng vänster\r\n"
                           "Pil höger  -  Sväng höger\r\n"
                           "Pil upp  -  Åk framåt\r\n"
                           "Pil ner  -  Stanna\r\n"
                           "Mellanslag  -  Skjut\r\n"
                           "\r\n"
                           "Lycka till!";

// Finnish column of the competition-info body row. Its one {web} is replaced by textFor, and the
// no-break space keeps the amount's digits together when the edit box wraps the line.
const char compoInfoFi[] = "Rekisteröimällä pisteesi voit voittaa Lumoran palkintoja! Kilpailu on käynnissä "
                           "1.12.–31.3.\r\n"
                           "\r\n"
                           "VIIKKOVOITTAJAT: Jokaisen viikon paras pelaaja pääsee finaaliin, jonka palkintona on "
                           "matka kahdelle.\r\n"
                           "\r\n"
                           "LIPPUARVONTA: Joka viikko kaikkien pisteensä rekisteröineiden kesken arvotaan kaksi "
                           "lippua Rink Cupin otteluun.\r\n"
                           "\r\n"
                           "SEURAKILPAILU: Paras rekisteröity tuloksesi lasketaan pelin alussa valitsemasi seuran "
                           "hyväksi. Kilpailun päättyessä johtava seura saa Lumoran sponsorirahat "
                           "junioritoimintaansa – enintään 5\u00A0000 euroa sen mukaan, kuinka moni pelaaja on "
                           "vahvistanut saaneensa pelin.\r\n"
                           "\r\n"
                           "Osallistuminen edellyttää maksutonta jäsenyyttä palvelussa {web}.\r\n"
                           "\r\n"
                           "Muista rekisteröidä pisteesi ennen kuin suljet pelin: pisteet ovat tallessa vain "
                           "tietokoneen muistissa, ja ne häviävät, kun peli suljetaan. Itse pelaaminen ei vaadi "
                           "internet-yhteyttä.";

const char compoInfoEn[] = "Register your scores and you can win prizes from Lumora! The competition runs from "
                           "1\u00A0December to 31\u00A0March.\r\n"
                           "\r\n"
                           "WEEKLY WINNERS: The best player of each week goes through to the final, where the prize "
                           "is a holiday for two.\r\n"
                           "\r\n"
                           "TICKET DRAW: Every week two tickets to a Rink Cup match are drawn among everyone who has "
                           "registered a score.\r\n"
                           "\r\n"
                           "CLUB COMPETITION: Your best registered score counts for the club you chose at the start "
                           "of the game. When the competition closes, the leading club receives Lumora's sponsorship "
                           "money for its youth hockey – up to €5,000, depending on how many players have confirmed "
                           "that they received the game.\r\n"
                           "\r\n"
                           "To take part you need a free membership of {web}.\r\n"
                           "\r\n"
                           "Remember to register your score before you close the game: the score is kept only in the "
                           "computer's memory and is lost when the game is closed. You do not need an Internet "
                           "connection to play.";

// Swedish column of the competition-info body, with the same placeholder and the same no-break
// spaces inside the amount.
const char compoInfoSv[] = "Registrera dina poäng så kan du vinna priser från Lumora! Tävlingen pågår "
                           "1\u00A0december–31\u00A0mars.\r\n"
                           "\r\n"
                           "VECKANS VINNARE: Veckans bästa spelare går vidare till finalen, där priset är en "
                           "semesterresa för två.\r\n"
                           "\r\n"
                           "BILJETTLOTTNING: Varje vecka lottar vi ut två biljetter till en Rink Cup-match bland "
                           "alla som har registrerat sina poäng.\r\n"
                           "\r\n"
                           "KLUBBTÄVLING: Ditt bästa registrerade resultat räknas till den klubb du valde i början "
                           "av spelet. När tävlingen avslutas får den ledande klubben Lumoras sponsorpengar till "
                           "sin ungdomshockey – upp till 5\u00A0000\u00A0euro, beroende på hur många spelare som har "
                           "bekräftat att de har fått spelet.\r\n"
                           "\r\n"
                           "För att delta behöver du ett kostnadsfritt medlemskap på {web}.\r\n"
                           "\r\n"
                           "Kom ihåg att registrera dina poäng innan du stänger spelet: poängen finns bara i datorns "
                           "minne och försvinner när spelet stängs. Själva spelandet kräver ingen "
                           "internetanslutning.";

// Finnish column of the competition-rules body row; the rule list is one "- " line per rule, each
// ended by CR LF, and a {web} in one rule is replaced by textFor.
const char compoRulesFi[] = "Kilpailun pääpalkinto on matka kahdelle. Lisäksi joka viikko arvotaan kaksi lippua "
                            "Rink Cupin otteluun, ja seurakilpailun voittajaseura saa Lumoralta sponsorituen "
                            "junioritoimintaansa, enintään 5\u00A0000 euroa.\r\n"
                            "\r\n"
                            "Kilpailu käydään viikon mittaisina kierroksina, jotka päättyvät kello 24 lauantain ja "
                            "sunnuntain välisenä yönä. Kunkin kierroksen paras pelaaja pääsee finaaliin, ja viikon "
                            "lippuarvonta suoritetaan kierroksen aikana pisteensä rekisteröineiden kesken.\r\n"
                            "\r\n"
                            "YLEISET SÄÄNNÖT\r\n"
                            "- Kilpailuaika on 1.12.–31.3.\r\n"
                            "- Lumora maksaa palkintojen arpajaisveron.\r\n"
                            "- Palkinnon voi voittaa vain Suomessa asuva henkilö.\r\n"
                            "- Lumoran ja Tolvarin työntekijät perheineen eivät voi osallistua kilpailuun.\r\n"
                            "- Jos usealla pelaajalla on sama huipputulos, voiton saa ensimmäisenä rekisteröity "
                            "tulos.\r\n"
                            "- Palkinnot ovat henkilökohtaisia, eikä niitä voi vaihtaa rahaksi.\r\n"
                            "- Alle 18-vuotias voittaja matkustaa aikuisen seurassa.\r\n"
                            "- Voittajat julkaistaan osoitteessa {web}, ja heille ilmoitetaan sähköpostitse.\r\n"
                            "- Pelaaminen ei vaadi internet-yhteyttä.\r\n"
                            "- Henkilötietojasi ei käytetä markkinointiin ilman lupaasi.";

// English column of the competition-rules body, holding the same rules in the same order as the
// Finnish text.
const char compoRulesEn[] = "The main prize of the competition is a holiday for two. In addition, two tickets to a "
                            "Rink Cup match are drawn every week, and the club that wins the club competition "
                            "receives sponsorship from Lumora for its youth hockey, up to €5,000.\r\n"
                            "\r\n"
                            "The competition is played in weekly rounds that end at midnight between Saturday and "
                            "Sunday. The best player of each round goes through to the final, and each week's "
                            "ticket draw is made among everyone who registered a score during that round.\r\n"
                            "\r\n"
                            "GENERAL RULES\r\n"
                            "- The competition runs from 1\u00A0December to 31\u00A0March.\r\n"
                            "- Lumora pays any tax due on the prizes.\r\n"
                            "- Prizes can be won only by persons resident in Finland.\r\n"
                            "- Employees of Lumora and Tolvar and their families may not take part.\r\n"
                            "- If two or more players reach the same high score, the score registered first "
                            "wins.\r\n"
                            "- Prizes are personal and cannot be exchanged for money.\r\n"
                            "- Winners under 18 travel with an adult.\r\n"
                            "- Winners are announced on {web} and notified by e-mail.\r\n"
                            "- You do not need an Internet connection to play.\r\n"
                            "- Your personal information will not be used for marketing without your permission.";

const char compoRulesSv[] = "Tävlingens huvudpris är en semesterresa för två. Dessutom lottas två biljetter till en "
                            "Rink Cup-match ut varje vecka, och den klubb som vinner klubbtävlingen får sponsorstöd "
                            "från Lumora till sin ungdomshockey, upp till 5\u00A0000\u00A0euro.\r\n"
                            "\r\n"
                            "Tävlingen avgörs i veckolånga omgångar som slutar vid midnatt mellan lördag och "
                            "söndag. Varje omgångs bästa spelare går vidare till finalen, och veckans "
                            "biljettlottning sker bland alla som har registrerat poäng under omgången.\r\n"
                            "\r\n"
                            "ALLMÄNNA REGLER\r\n"
                            "- Tävlingen pågår 1\u00A0december–31\u00A0mars.\r\n"
                            "- Lumora betalar lotteriskatten på vinsterna.\r\n"
                            "- Endast personer bosatta i Finland kan vinna.\r\n"
                            "- Anställda vid Lumora och Tolvar samt deras familjer får inte delta.\r\n"
                            "- Om flera spelare har samma toppresultat vinner det resultat som registrerades "
                            "först.\r\n"
                            "- Vinsterna är personliga och kan inte bytas mot pengar.\r\n"
                            "- Vinnare under 18\u00A0år reser i sällskap med en vuxen.\r\n"
                            "- Vinnarna offentliggörs på {web} och meddelas per e-post.\r\n"
                            "- Du behöver ingen internetanslutning för att spela.\r\n"
                            "- Dina personuppgifter används inte för marknadsföring utan ditt tillstånd.";

// Finnish column of the body that goes with the "About {web}" head. It holds {web} twice, and both
// are filled because replaceAll keeps searching after each replacement.
const char aboutFi[] = "Tolvar tekee pelejä, joita voi pelata ilmaiseksi. Tavallisten mainosten sijaan yritykset "
                       "sponsoroivat pelejämme – niin kuin Lumora sponsoroi tätä peliä.\r\n"
                       "\r\n"
                       "Palveluun {web} tulee jatkuvasti uusia pelejä. Jäsenyys on maksuton: jäsenenä saat uudet "
                       "pelimme heti niiden ilmestyttyä ja voit osallistua jokaisen pelin omaan kilpailuun.\r\n"
                       "\r\n"
                       "Kiinnostaisiko oma peli yrityksellesi? Mainostajana voit ottaa meihin yhteyttä osoitteessa "
                       "{web}.";

// English column of the same about body, again with two {web} placeholders.
const char aboutEn[] = "Tolvar makes games that are free to play. Instead of showing you ordinary advertisements, "
                       "companies sponsor our games – just as Lumora sponsors this one.\r\n"
                       "\r\n"
                       "New games are added to {web} all the time. Membership is free: as a member you receive our "
                       "new games as soon as they come out, and you can take part in the competition that goes "
                       "with each game.\r\n"
                       "\r\n"
                       "Would your company like a game of its own? Advertisers are welcome to contact us at {web}.";

// Swedish column of the about body, again with two {web} placeholders.
const char aboutSv[] = "Tolvar gör spel som är gratis att spela. I stället för vanlig reklam sponsras våra spel av "
                       "företag – så som Lumora sponsrar det här spelet.\r\n"
                       "\r\n"
                       "På {web} kommer det hela tiden nya spel. Medlemskapet är gratis: som medlem får du våra nya "
                       "spel så fort de kommer ut, och du kan vara med i tävlingen som hör till varje spel.\r\n"
                       "\r\n"
                       "Vill ditt företag ha ett eget spel? Annonsörer är välkomna att kontakta oss på {web}.";

// Finnish column of the registration body row. The bracketed button name inside it is plain prose
// and is never looked up, so it only matches the button if it is kept equal to the Finnish text of
// the new-user button row.
const char regFi[] = "Pisteitä voivat rekisteröidä vain palvelun {web} jäsenet. Jos et ole vielä jäsen, napsauta "
                     "[Uusi käyttäjä] ja liity maksutta. Jäsenenä saat myös uudet pelimme.\r\n"
                     "Jos tietokoneesi ei ole yhteydessä internetiin, yhteys avataan automaattisesti.";

// English column of the registration body; "[New User]" repeats the English text of the new-user
// button row.
const char regEn[] = "Only members of {web} can register scores. If you are not a member yet, click [New User] "
                     "and sign up – it is free. As a member you will also receive our new games.\r\n"
                     "If your computer is not connected to the Internet, it will connect automatically.";

// Swedish column of the registration body; "[Ny användare]" repeats the Swedish text of the
// new-user button row.
const char regSv[] = "Endast medlemmar på {web} kan registrera poäng. Är du inte medlem än, klicka på "
                     "[Ny användare] och gå med – det är gratis. Som medlem får du också våra nya spel.\r\n"
                     "Om datorn inte är ansluten till internet kopplas den upp automatiskt.";

// Finnish column of the body shown once a registration succeeds, two lines split by one CR LF with
// {web} in the second.
const char regOkFi[] = "Pisteesi on tallennettu.\r\n"
                       "Siirryt nyt palveluun {web}, jossa näet parhaiden tulosten listan ja paljon muuta.";

// English column of the registration-succeeded body.
const char regOkEn[] = "Your score has been recorded.\r\n"
                       "You will now be taken to {web}, where you can see the high-score list and much more.";

// Swedish column of the registration-succeeded body.
const char regOkSv[] = "Dina poäng har registrerats.\r\n"
                       "Du kommer nu till {web}, där du kan se topplistan och mycket mer.";

// Finnish column of the send-the-game body row; the bracketed "[Lähetä]" matches the Finnish text
// of the send button row.
const char sendGameFi[] = "Auta suosikkijoukkuettasi – lähetä peli kaverillesi!\r\n"
                          "\r\n"
                          "Kirjoita oma sähköpostiosoitteesi ensimmäiseen kenttään ja kaverisi osoite toiseen, ja "
                          "napsauta lopuksi [Lähetä]. Ohjelma muodostaa internet-yhteyden, ja palvelimemme lähettää "
                          "pelin kaverillesi sähköpostitse. Lähettäjäksi merkitään sinut.";

// English column of the send-the-game body; "[Send]" matches the English text of the send button
// row.
const char sendGameEn[] = "Help your favorite team - send the game to a friend!\r\n"
                          "\r\n"
                          "Type your own e-mail address in the first field and your friend's address in the second, "
                          "then click [Send]. The program connects to the Internet, and our server e-mails the game "
                          "to your friend, naming you as the sender.";

// Swedish column of the send-the-game body; "[Skicka]" matches the Swedish text of the send button
// row.
const char sendGameSv[] = "Hjälp ditt favoritlag – skicka spelet till en vän!\r\n"
                          "\r\n"
                          "Skriv din egen e-postadress i det första fältet och din väns adress i det andra, och "
                          "klicka sedan på [Skicka]. Programmet kopplar upp sig mot internet, och vår server mejlar "
                          "spelet till din vän med dig som avsändare.";

// Finnish column of the sponsor body row; the bracketed name repeats the Finnish text of the
// sponsor-now button row.
const char sponsorFi[] = "Kun napsautat [Sponsoroi nyt], Lumora lahjoittaa pienen summan yhdelle Rink Cupin "
                         "joukkueista. Ohjelma muodostaa tätä varten internet-yhteyden.\r\n"
                         "\r\n"
                         "Voit sponsoroida vain kerran, eikä tätä kysytä sen jälkeen enää.";

// English column of the sponsor body; "[Sponsor Now]" repeats the English text of the sponsor-now
// button row, capitals included.
const char sponsorEn[] = "When you click [Sponsor Now], Lumora donates a small sum to one of the Rink Cup teams. "
                         "The program connects to the Internet for this.\r\n"
                         "\r\n"
                         "You can sponsor only once; after that you will not be asked again.";

// Swedish column of the sponsor body; "[Sponsra Nu]" repeats the Swedish text of the sponsor-now
// button row.
const char sponsorSv[] = "När du klickar på [Sponsra Nu] skänker Lumora en liten summa till ett av lagen i Rink "
                         "Cup. Programmet kopplar då upp sig mot internet.\r\n"
                         "\r\n"
                         "Du kan bara sponsra en gång, och därefter får du inte frågan igen.";

// Finnish column of the more-information sponsor body; no-break spaces keep the amount's digits
// together.
const char sponsorMoreFi[] = "Sponsoriklikkaus kertoo meille nimettömänä, että peli on tavoittanut yhden pelaajan "
                             "lisää. Jokaisesta vahvistetusta pelaajasta Lumora maksaa 10 senttiä, yhteensä enintään "
                             "5\u00A0000 euroa, sen seuran junioritoiminnalle, joka johtaa seurakilpailua sen "
                             "päättyessä.\r\n"
                             "\r\n"
                             "Kysymys esitetään aina pelin alkaessa, kunnes sponsoriklikkauksesi on vahvistettu.";

const char sponsorMoreEn[] = "A sponsor click tells us, anonymously, that one more player has received the game. "
                             "For every confirmed player Lumora pays 10\u00A0cents, up to €5,000 in all, to the "
                             "youth hockey of the club that leads the club competition when it closes.\r\n"
                             "\r\n"
                             "The question is asked each time you start a game until your sponsor click has been "
                             "confirmed.";

// Swedish column of the more-information sponsor body, with no-break spaces inside both amounts.
const char sponsorMoreSv[] = "Ett sponsorklick talar anonymt om för oss att ytterligare en spelare har fått "
                             "spelet. För varje bekräftad spelare betalar Lumora 10\u00A0cent, sammanlagt högst "
                             "5\u00A0000\u00A0euro, till ungdomshockeyn i den klubb som leder klubbtävlingen när "
                             "den avslutas.\r\n"
                             "\r\n"
                             "Frågan ställs varje gång du startar ett spel tills ditt sponsorklick har bekräftats.";

// Columns: Finnish, English, Swedish.
const std::array<TextRow, TextRowCount> rows = {{
    {"[txt_info_gamerules_head]", {"Peliohjeet", "How to play", "Spelinstruktioner"}},
    {"[txt_info_gamerules_body]", {gameRulesFi, gameRulesEn, gameRulesSv}},
    {"[txt_info_compoinfo_head]", {"Kilpailutietoa", "Info about competition", "Tävlingsinformation"}},
    {"[txt_info_compoinfo_body]", {compoInfoFi, compoInfoEn, compoInfoSv}},
    {"[txt_info_comporules_head]", {"Kilpailusäännöt", "Rules of competition", "Tävlingsregler"}},
    {"[txt_info_comporules_body]", {compoRulesFi, compoRulesEn, compoRulesSv}},
    {"[txt_info_tolvar_head]", {"Tietoa palvelusta {web}", "About {web}", "Om {web}"}},
    {"[txt_info_tolvar_body]", {aboutFi, aboutEn, aboutSv}},
    {"[ok]", {"OK", "OK", "OK"}},
    {"[cancel]", {"Lopeta", "Cancel", "Avbryt"}},
    {"[yes]", {"Kyllä", "Yes", "Ja"}},
    {"[no]", {"Ei", "No", "Nej"}},
    {"[regquery_head]", {"Pisteiden rekisteröinti", "Register your score", "Registrera poäng"}},
    {"[regquery_body]",
     {"Haluatko rekisteröidä pisteesi ja osallistua kilpailuun? (vaatii internet-yhteyden)",
      "Do you want to register your score and join in the competition? (requires Internet connection)",
      "Vill du registrera din poäng och vara med och tävla? (kräver Internetanslutning)"}},
    {"[reg_head_begin]", {"Rekisteröi pisteesi  (", "Register your score (", "Registrera din poäng ("}},
    {"[reg_head_end]", {")", ")", ")"}},
    {"[reg_body]", {regFi, regEn, regSv}},
    {"[reg_newuser_btn]", {"Uusi käyttäjä", "New User", "Ny användare"}},
    {"[reg_sending_btn]", {"Lähetän...", "Sending...", "Skickar..."}},
    {"[reg_again_btn]", {"Yritä uudelleen", "Try again", "Försök igen"}},
    {"[reg_user_grp]",
     {"Käyttäjätunnus (sähköpostiosoite)", "Username (e-mail address)", "Användarnamn (e-postadress)"}},
    {"[reg_passwd_grp]", {"Salasana", "Password", "Lösenord"}},
    {"[regok_head]", {"Kiitos rekisteröinnistäsi!", "Reg OK", "Tack för din registrering!"}},
    {"[regok_body]", {regOkFi, regOkEn, regOkSv}},
    {"[mnu_game]", {"Peli", "Game", "Spel"}},
    {"[mnu_game_new]", {"Uusi Peli (F1)", "New Game (F1)", "Nytt spel (F1)"}},
    {"[mnu_game_start]", {"Aloita Peli (space)", "Start Game (space)", "Starta spel (mellanslag)"}},
    {"[mnu_game_quit]", {"Lopeta Peli (Alt+F4)", "Quit (Alt+F4)", "Avsluta (Alt+F4)"}},
    {"[mnu_info]", {"Info", "Info", "Info"}},
    {"[mnu_info_gamerules]", {"Peliohjeet", "How to play", "Spelinstruktioner"}},
    {"[mnu_info_compoinfo]", {"Kilpailutietoa", "Info about competition", "Tävlingsinformation"}},
    {"[mnu_info_comporules]", {"Kilpailusäännöt", "Rules of competition", "Tävlingsregler"}},
    {"[mnu_info_tolvar]", {"Tietoa palvelusta {web}", "About {web}", "Om {web}"}},
    {"[mnu_inet]", {"Internet", "Internet", "Internet"}},
    {"[mnu_inet_reg]", {"Rekisteröi pisteesi", "Register score", "Registrera poäng"}},
    {"[mnu_inet_send]", {"Lähetä peli kavereille", "Send the game to a friend", "Skicka spelet till en vän"}},
    {"[mnu_inet_tolvar]", {"{web}", "{web}", "{web}"}},
    {"[mnu_inet_client]", {"{league}", "{league}", "{league}"}},
    {"[mnu_settings]", {"Asetukset", "Settings", "Inställningar"}},
    {"[mnu_settings_mus_on]", {"Musiikki päälle", "Music On", "Musik På"}},
    {"[mnu_settings_mus_off]", {"Musiikki pois", "Music Off", "Musik Av"}},
    {"[mnu_settings_sfx_on]", {"Ääniefektit päälle", "Sound Fx On", "Ljudeffekter På"}},
    {"[mnu_settings_sfx_off]", {"Ääniefektit pois", "Sound Fx Off", "Ljudeffekter Av"}},
    // The Language menu reads in English whatever the language, so that it can
    // always be found.
    {"[mnu_lang]", {"Language", "Language", "Language"}},
    {"[mnu_lang_eng]", {"English", "English", "English"}},
    {"[mnu_lang_fin]", {"Finnish", "Finnish", "Finnish"}},
    {"[mnu_lang_swe]", {"Swedish", "Swedish", "Swedish"}},
    {"[bgrp_gamerules]", {"Peliohjeet", "How to play", "Spelinstruktioner"}},
    {"[bgrp_compoinfo]", {"Kilpailutietoa", "Info about\ncompetition", "Tävlings-\ninformation"}},
    {"[bgrp_comporules]", {"Kilpailusäännöt", "Rules of\ncompetition", "Tävlings-\nregler"}},
    {"[bgrp_reg]", {"Rekisteröi pisteesi", "Register score", "Registrera poäng"}},
    {"[bgrp_send]", {"Lähetä peli\nkavereille", "Send the game\nto a friend", "Skicka spelet\ntill en vän"}},
    {"[bgrp_tolvarwww]", {"{web}", "{web}", "{web}"}},
    {"[bgrp_clientwww]", {"{league}", "{league}", "{league}"}},
    {"[sendgame_head]", {"Lähetä peli kavereille", "Send the game to a friend", "Skicka spelet till en vän"}},
    {"[sendgame_body]", {sendGameFi, sendGameEn, sendGameSv}},
    {"[sendgame_sender]",
     {"Sinun sähköpostiosoitteesi (lähettäjä):", "Your e-mail address (sender):", "Din e-postadress (avsändare):"}},
    {"[sendgame_recipient]",
     {"Ystäväsi sähköpostiosoite (vastaanottaja):", "Your friend's e-mail address (recipient):",
      "Din väns e-postadress (mottagare):"}},
    {"[sendgame_send]", {"Lähetä", "Send", "Skicka"}},
    {"[sent_head]", {"Peli on lähetetty", "The game has been sent", "Spelet är nu skickat"}},
    {"[sent_body]",
     {"Haluatko lähettää pelin muille ystäville nyt?", "Do you want to send the game to more friends now?",
      "Vill du skicka spelet till fler vänner nu?"}},
    {"[sponsor_head]", {"Sponsoroi Rink Cup -joukkuetta!", "Sponsor a Rink Cup team!", "Sponsra ett lag i Rink Cup!"}},
    {"[sponsor_body]", {sponsorFi, sponsorEn, sponsorSv}},
    {"[sponsor_now]", {"Sponsoroi nyt", "Sponsor Now", "Sponsra Nu"}},
    {"[sponsor_more]", {"Lisätietoja", "More Information", "Mer Information"}},
    {"[sponsor_later]", {"Sponsoroi myöhemmin", "Sponsor Later", "Sponsra Senare"}},
    {"[sponsor_more_body]", {sponsorMoreFi, sponsorMoreEn, sponsorMoreSv}},
    {"[space_continue]",
     {"Paina välilyöntiä jatkaaksesi.", "Press space to continue...", "Mellanslag för att fortsätta..."}},
    {"[choose_team]",
     {"Valitse joukkue\nnuolinäppäimillä, aloita\npainamalla välilyöntiä",
      "Use arrow keys to\nchoose team and then\nstart by pressing space.",
      "Välj lag med\npiltangenterna och\nstarta med mellanslag."}},
    // The online functions' own messages: causes of a failed exchange, and a
    // browser that could not be started.
    {"[net_err_head]", {"Rekisteröinti ei onnistunut", "Registration failed", "Registreringen misslyckades"}},
    {"[net_err_timeout]",
     {"Pistepalvelin ei vastannut ajoissa. Yritä myöhemmin uudelleen.",
      "The score server did not answer in time. Please try again later.",
      "Poängservern svarade inte i tid. Försök igen senare."}},
    {"[net_err_refused]",
     {"Pistepalvelin ei ottanut yhteyttä vastaan. Yritä myöhemmin uudelleen.",
      "The score server refused the connection. Please try again later.",
      "Poängservern tog inte emot anslutningen. Försök igen senare."}},
    {"[net_err_no_host]",
     {"Pistepalvelinta ei löytynyt. Tarkista internet-yhteytesi ja yritä uudelleen.",
      "The score server could not be found. Check your Internet connection and try again.",
      "Poängservern kunde inte hittas. Kontrollera din Internetanslutning och försök igen."}},
    {"[net_err_server]",
     {"Pistepalvelin ilmoitti virheestä. Yritä myöhemmin uudelleen.",
      "The score server reported an error. Please try again later.",
      "Poängservern rapporterade ett fel. Försök igen senare."}},
    {"[net_err_broken]",
     {"Yhteys pistepalvelimeen katkesi. Yritä uudelleen.",
      "The connection to the score server was broken off. Please try again.",
      "Anslutningen till poängservern bröts. Försök igen."}},
    {"[net_err_other]",
     {"Pisteitäsi ei voitu rekisteröidä (virhe {code}). Yritä myöhemmin uudelleen.",
      "Your score could not be registered (error {code}). Please try again later.",
      "Din poäng kunde inte registreras (fel {code}). Försök igen senare."}},
    {"[browser_error_head]", {"Virhe", "Error", "Fel"}},
    {"[browser_error_body]",
     {"Selainikkunaa ei voitu avata", "Unable to open web browser window",
      "Det gick inte att öppna ett webbläsarfönster"}},
}};

// Replaces each occurrence of placeholder in text with value, in place and from left to right.
void replaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    // The next search starts just past the inserted value, so a value that itself contains the
    // placeholder is not expanded again. Example: "{web} x {web}" with value "ab" becomes "ab x
    // {web}", the search resumes at 2 and finds 5, giving "ab x ab", and the search from 7 finds
    // nothing.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

// The array is a namespace-scope constant, so the returned reference stays valid for the whole
// run.
const std::array<TextRow, TextRowCount>& textRows()
{
    return rows;
}

std::string textFor(const TextRow& row, Language language)
{
    // Copies the chosen column into a new string, so the row itself is never changed. The column
    // index is static_cast<int>(language), the same index Localizer::load uses for its language
    // codes, so the column order has to follow the Language values.
    std::string text = row.texts[static_cast<int>(language)];
    // Only {web} and {league} are filled here; any other brace word, such as {code} in the error
    // row, stays in the text.
    replaceAll(text, "{web}", resources::PublisherWebHost);
    replaceAll(text, "{league}", resources::LeagueWebHost);
    // Conversion comes last, after the placeholders, so the inserted host names pass through
    // cp1252FromUtf8 together with the rest of the text.
    return platform::cp1252FromUtf8(text);
}

} // namespace text
