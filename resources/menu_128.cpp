/*
 * Describes the main menu bar as a nested table of text key, command id, a flag and sub-items.
 * Top-level popups carry command 0, and only their items carry the ids from resources/commands.h.
 */
#include "resources/commands.h"
#include "resources/menus.h"

namespace resources {

// The table is built once on the first call and shared by reference. Popups appear in table order.
// Within Language, the order Finnish, English, Swedish differs from the id order 40029, 40025,
// 40026, so ids give no display order. The separator's 65535 is the largest 16-bit value, beyond
// every Command.
const platform::MenuTemplate& mainMenu()
{
    // clang-format off
    static const platform::MenuTemplate menu = {
        {"[mnu_game]", 0, false,
         {{"[mnu_game_new]", CmdNewGame, false, {}},
          {"[mnu_game_start]", CmdStartGame, false, {}},
          {"[mnu_game_quit]", CmdQuit, false, {}}}},
        {"[mnu_info]", 0, false,
         {{"[mnu_info_gamerules]", CmdInfoGameRules, false, {}},
          {"[mnu_info_compoinfo]", CmdInfoCompoInfo, false, {}},
          {"[mnu_info_comporules]", CmdInfoCompoRules, false, {}},
          {"[mnu_info_tolvar]", CmdInfoTolvar, false, {}}}},
        {"[mnu_inet]", 0, false,
         {{"[mnu_inet_reg]", CmdRegister, false, {}},
          {"[mnu_inet_send]", CmdSendGame, false, {}},
          {"[mnu_inet_tolvar]", CmdPublisherLink, false, {}},
          {"[mnu_inet_client]", CmdClientLink, false, {}}}},
        {"[mnu_settings]", 0, false,
         {{"[mnu_settings_mus_on]", CmdMusicOn, false, {}},
          {"[mnu_settings_mus_off]", CmdMusicOff, false, {}},
          {"[mnu_settings_sfx_on]", CmdSoundOn, false, {}},
          {"[mnu_settings_sfx_off]", CmdSoundOff, false, {}}}},
        // Separates the Language menu from the others on the bar.
        {" ", 65535, true, {}},
        {"[mnu_lang]", 0, false,
         {{"[mnu_lang_fin]", CmdFinnish, false, {}},
          {"[mnu_lang_eng]", CmdEnglish, false, {}},
          {"[mnu_lang_swe]", CmdSwedish, false, {}}}},
    };
    // clang-format on
    return menu;
}

} // namespace resources
