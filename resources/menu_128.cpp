#include "resources/menus.h"

namespace resources {

const platform::MenuTemplate& mainMenu()
{
    // clang-format off
    static const platform::MenuTemplate menu = {
        {"[mnu_game]", 0, false,
         {{"[mnu_game_new]", 40001, false, {}},
          {"[mnu_game_start]", 40028, false, {}},
          {"[mnu_game_quit]", 40024, false, {}}}},
        {"[mnu_info]", 0, false,
         {{"[mnu_info_gamerules]", 40002, false, {}},
          {"[mnu_info_compoinfo]", 40030, false, {}},
          {"[mnu_info_comporules]", 40004, false, {}},
          {"[mnu_info_tolvar]", 40006, false, {}}}},
        {"[mnu_inet]", 0, false,
         {{"[mnu_inet_reg]", 40007, false, {}},
          {"[mnu_inet_send]", 40031, false, {}},
          {"[mnu_inet_tolvar]", 40010, false, {}},
          {"[mnu_inet_client]", 40009, false, {}}}},
        {"[mnu_settings]", 0, false,
         {{"[mnu_settings_mus_on]", 40032, false, {}},
          {"[mnu_settings_mus_off]", 40033, false, {}},
          {"[mnu_settings_sfx_on]", 40034, false, {}},
          {"[mnu_settings_sfx_off]", 40035, false, {}}}},
        // Separates the Language menu from the others on the bar.
        {" ", 65535, true, {}},
        {"[mnu_lang]", 0, false,
         {{"[mnu_lang_fin]", 40029, false, {}},
          {"[mnu_lang_eng]", 40025, false, {}},
          {"[mnu_lang_swe]", 40026, false, {}}}},
    };
    // clang-format on
    return menu;
}

} // namespace resources
