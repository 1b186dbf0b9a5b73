#include "app/startup_report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace app {

void reportFirstPicture()
{
    if (!std::getenv("PUCKVALE_REPORT_STARTUP"))
        return;
    using namespace std::chrono;
    const double now = duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    std::printf("puckvale: first picture at %.3f ms\n", now);
    std::fflush(stdout);
}

} // namespace app
