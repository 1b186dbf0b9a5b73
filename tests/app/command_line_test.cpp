/*
 * Tests parseCommandLine, which turns the program's arguments and an optional sound-font value
 * from the environment into a CommandLine, with either its options set or an error message. The
 * cases cover both the "--option value" and "--option=value" forms, the defaults when nothing is
 * given, and the option winning over the environment. They also check that every rejected input is
 * quoted or named in the error. usageText must mention each option and the environment variable,
 * and versionText must begin with the program name.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// A null environment means the sound-font variable is unset, which is the case for most calls
// here.
app::CommandLine parse(std::vector<std::string> arguments, const char* environment = nullptr)
{
    return app::parseCommandLine(arguments, environment);
}

TEST(CommandLineTest, EveryOptionIsRead)
{
    app::CommandLine line = parse({"--fullscreen", "--scale", "3", "--nosound", "--nomusic", "--soundfont",
                                   "/tmp/a b.sf2", "--lang", "sv", "--server", "http://scores.example:8080/cup"});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.fullScreen);
    EXPECT_EQ(line.scale, 3);
    EXPECT_TRUE(line.noSound);
    EXPECT_TRUE(line.noMusic);
    EXPECT_EQ(line.soundFont, "/tmp/a b.sf2");
    EXPECT_EQ(line.language, text::Language::Swedish);
    EXPECT_EQ(line.server, "http://scores.example:8080/cup");
    EXPECT_FALSE(line.help || line.version);

    app::CommandLine nothing = parse({});
    EXPECT_EQ(nothing.error, "");
    // Scale 0 stands for no scale given; the cases here accept 3 and 16 and reject 0 and 17.
    EXPECT_EQ(nothing.scale, 0);
    EXPECT_FALSE(nothing.language.has_value());
    EXPECT_FALSE(nothing.fullScreen || nothing.noSound || nothing.noMusic);

    EXPECT_EQ(parse({"--scale=16", "--lang=fi"}).scale, 16);
    EXPECT_EQ(parse({"--lang=en"}).language, text::Language::English);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

TEST(CommandLineTest, TheSoundFontOptionWinsOverTheEnvironment)
{
    EXPECT_EQ(parse({}, "/env.sf2").soundFont, "/env.sf2");
    EXPECT_EQ(parse({"--soundfont", "/option.sf2"}, "/env.sf2").soundFont, "/option.sf2");
}

TEST(CommandLineTest, WhatCannotBeReadIsAnErrorNamingIt)
{
    // Each case only requires its named text to appear somewhere in the error, so the wording
    // around it may change.
    const struct {
        std::vector<std::string> arguments;
        const char* named;
    } cases[] = {
        {{"--scale", "0"}, "'0'"},
        {{"--scale", "17"}, "'17'"},
        {{"--scale", "2x"}, "'2x'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--lang", "de"}, "'de'"},
        {{"--lang"}, "--lang needs a value"},
        {{"--soundfont="}, "--soundfont"},
        {{"--server", "ftp://x"}, "'ftp://x'"},
        {{"--server", "http://"}, "http://"},
        {{"--fullscreen=yes"}, "takes no value"},
        {{"--bogus"}, "'--bogus'"},
        {{"game.ini"}, "'game.ini'"},
    };
    for (const auto& c : cases) {
        app::CommandLine line = parse(c.arguments);
        EXPECT_NE(line.error.find(c.named), std::string::npos) << c.arguments[0] << ": " << line.error;
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndVersionTheProgram)
{
    std::string help = app::usageText();
    for (const char* option : {"--fullscreen", "--scale", "--lang", "--nosound", "--nomusic", "--soundfont",
                               "PUCKVALE_SOUNDFONT", "--server", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // rfind with start position 0 can only match at the beginning, so this checks for a prefix.
    EXPECT_EQ(app::versionText().rfind("Puckvale ", 0), 0u);
}

} // namespace
