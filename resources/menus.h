// Menu resources, as tables.
#pragma once

#include "platform/window.h"

namespace resources {
// The main menu (resource 128); item texts are text keys.
const platform::MenuTemplate& mainMenu();
constexpr int MainMenuId = 128;
} // namespace resources
