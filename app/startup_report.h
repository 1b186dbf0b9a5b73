// For measuring start-up from outside: with PUCKVALE_REPORT_STARTUP set, the
// moment the first game picture is presented is printed as one line on
// stdout, in milliseconds of the monotonic clock (CLOCK_MONOTONIC), so that
// whoever started the program can subtract the moment it did so, together
// with the processor time the program has used until then.
#pragma once

namespace app {

void reportFirstPicture();

} // namespace app
