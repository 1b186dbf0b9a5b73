/*
 * Reads the program's arguments into a CommandLine without acting on any of them. Each argument is
 * either a flag, which refuses an attached value, or an option that takes its value after '=' or
 * from the next argument; --scale and --lang check their values with the helpers here, --server
 * with the online address parser. The first problem stops reading and is left in error, with
 * everything read before it still set. usageText and versionText only build the texts printed for
 * --help and --version.
 */
#include "app/command_line.h"

#include "online/server.h"

#include <charconv>

namespace app {
namespace {

// Accepts only a whole decimal number filling the text, from 1 to LargestScale: "2" gives 2, while
// "2x", "+2", "0", "17" or "" return false and leave scale unchanged.
bool readScale(const std::string& text, int& scale)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > LargestScale)
        return false;
    scale = value;
    return true;
}

// Compares the whole text exactly, case included: "EN" or "en-gb" fail and leave language as it
// was.
bool readLanguage(const std::string& text, std::optional<text::Language>& language)
{
    const struct {
        const char* name;
        text::Language language;
    } names[] = {{"fi", text::Language::Finnish}, {"en", text::Language::English}, {"sv", text::Language::Swedish}};
    for (const auto& entry : names) {
        if (text == entry.name) {
            language = entry.language;
            return true;
        }
    }
    return false;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, const char* soundFontFromEnvironment)
{
    CommandLine line;
    // Starts from the environment's soundfont, so a later --soundfont replaces it; a null value
    // leaves soundFont empty.
    if (soundFontFromEnvironment)
        line.soundFont = soundFontFromEnvironment;
    // Reading stops at the first error, so later arguments are not looked at; a repeated option
    // overwrites the earlier value.
    for (size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        std::string option = arguments[i];
        std::string value;
        bool hasValue = false;
        // "--scale=2" as well as "--scale 2".
        if (size_t equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasValue = true;
        }
        // Uses the '=' value if there was one, else consumes the next argument whatever it looks
        // like, so "--lang --nosound" takes "--nosound" as the language and fails there.
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                line.error = option + " needs a value";
                return false;
            }
            value = arguments[++i];
            return true;
        };
        // For flags an attached value is an error, e.g. "--help=yes" gives "--help takes no
        // value".
        auto noValue = [&]() -> bool {
            if (hasValue)
                line.error = option + " takes no value";
            return !hasValue;
        };
        if (option == "--help" || option == "-h") {
            if (noValue())
                line.help = true;
        } else if (option == "--version") {
            if (noValue())
                line.version = true;
        } else if (option == "--fullscreen") {
            if (noValue())
                line.fullScreen = true;
        } else if (option == "--nosound") {
            if (noValue())
                line.noSound = true;
        } else if (option == "--nomusic") {
            if (noValue())
                line.noMusic = true;
        } else if (option == "--scale") {
            // The message quotes the value as given, e.g. "--scale 0" ends with "from 1 to 16, not
            // '0'".
            if (takeValue() && !readScale(value, line.scale))
                line.error =
                    "--scale wants a whole number from 1 to " + std::to_string(LargestScale) + ", not '" + value + "'";
        } else if (option == "--soundfont") {
            if (takeValue()) {
                // An empty value, as in "--soundfont=", is an error rather than a return to the
                // system soundfont.
                if (value.empty())
                    line.error = "--soundfont needs a file";
                else
                    line.soundFont = value;
            }
        } else if (option == "--lang") {
            if (takeValue() && !readLanguage(value, line.language))
                line.error = "--lang wants fi, en or sv, not '" + value + "'";
        } else if (option == "--server") {
            if (takeValue()) {
                // The address is only checked here; server keeps the text as written.
                if (online::parseServerAddress(value))
                    line.server = value;
                else
                    line.error = "--server wants an address http://host[:port][/path], not '" + value + "'";
            }
        } else {
            // Anything else, plain words included, is an unknown option.
            line.error = "unknown option '" + option + "'";
        }
    }
    return line;
}

std::string usageText()
{
    return "Usage: puckvale [OPTION]...\n"
           "An arcade ice-hockey game: skate alone against ever larger teams of monsters.\n"
           "\n"
           "  --fullscreen       start in full screen (F11 or Alt+Enter switches)\n"
           "  --scale N          show the picture N times its size (1 to 16)\n"
           "  --lang fi|en|sv    texts in Finnish, English or Swedish for this run\n"
           "  --nosound          start with the sound effects off\n"
           "  --nomusic          no music\n"
           "  --soundfont FILE   the General MIDI soundfont for the music\n"
           "                     (also the environment variable PUCKVALE_SOUNDFONT)\n"
           "  --server URL       the score server to register scores with\n"
           "  --help             this text\n"
           "  --version          the program's version\n"
           "\n"
           "Keys: arrows, Space, Enter, F1 for a new game; a game controller works too\n"
           "(d-pad or left stick, A, Start, Back).\n";
}

std::string versionText()
{
    // PUCKVALE_VERSION must expand to text that can be appended to a std::string, such as a string
    // literal.
    return std::string("Puckvale ") + PUCKVALE_VERSION + "\n";
}

} // namespace app
