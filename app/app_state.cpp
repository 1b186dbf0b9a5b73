/*
 * Gives every caller the same AppState, built on first use.
 */
#include "app/app_state.h"

namespace app {

AppState& appState()
{
    static AppState state;
    return state;
}

} // namespace app
