#include "app/startup_report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace app {

void reportFirstPicture()
{
    if (!std::getenv("PUCKVALE_REPORT_STARTUP"))
        return;
    using namespace std::chrono;
    const double now = duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    // The processor time of every thread so far, which a busy machine does not inflate.
    const double cpu = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::printf("puckvale: first picture at %.3f ms, after %.1f ms of processor time\n", now, cpu);
    std::fflush(stdout);
}

} // namespace app
