// The present step of the real window as the player sees it: the Qt window
// with its menu and side bar of seven buttons on the xcb platform, one
// 440 x 330 frame of colour indexes turned into screen colours through the
// current palette and shown, against a memcpy of the framebuffer in the same
// run. Without a display a private Xvfb is started for the run.
#include "bench/support/bench_support.h"
#include "bench/support/virtual_display.h"
#include "gfx/main_window.h"
#include "platform/qt/qt_install.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t FramebufferBytes = 440 * 330;

struct SideBarButton {
    const char* caption;
    uint32_t command;
    int32_t height;
};
constexpr SideBarButton sideBar[] = {
    {"Game rules", 40002, 50}, {"Competition", 40030, 50}, {"Competition rules", 40004, 50}, {"Register", 40007, 49},
    {"Publisher", 40010, 40},  {"League", 40009, 40},      {"Send game", 40031, 49},
};

void presentFrame(benchmark::State& state)
{
    platform::installQtWindowSystem();
    gfx::MainWindow window("Puckvale");
    window.setMenu(128);
    window.setFramebufferSize(440, 330);
    gfx::ButtonBar& bar = window.buttonBar();
    bar.setupVertical(442, 2, 120);
    for (const SideBarButton& button : sideBar)
        bar.add(new gfx::BarButton(button.caption, button.command), button.height);
    window.create();
    gfx::Palette palette;
    window.setWantedPalette(&palette);
    // The window is mapped and exposed once its first events are handled.
    for (int i = 0; i < 20; ++i) {
        window.present();
        window.pumpMessages();
    }
    // Two frames of a picture scrolled by a row: a present paints only what
    // changed, and a scrolling rink, where every row changes, is its largest case.
    std::vector<uint8_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        frames[f].resize(window.pixelCount());
        for (size_t i = 0; i < frames[f].size(); ++i) {
            const size_t row = i / 440 + static_cast<size_t>(f), column = i % 440;
            frames[f][i] = static_cast<uint8_t>(column * 7 + row * 13 + (column / 16) * (row / 16));
        }
    }
    uint8_t* pixels = window.pixelData();
    size_t next = 0;
    for (auto _ : state) {
        // A frame of the game is drawn, presented, and lets the window's events in.
        std::memcpy(pixels, frames[next].data(), frames[next].size());
        next ^= 1;
        window.present();
        window.pumpMessages();
    }
}
// Timed in real time too: part of the work is the X server's, in another process.
BENCHMARK(presentFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void memcpyFramebuffer(benchmark::State& state)
{
    std::vector<uint8_t> from(FramebufferBytes, 17), to(FramebufferBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FramebufferBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpyFramebuffer)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchsupport::VirtualDisplay display;
    if (!display.ensure()) {
        std::fprintf(stderr, "no display, and Xvfb could not be started\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!benchsupport::initialize(argc, argv))
        return 1;
    benchsupport::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\nmedians, ours / theirs (display %s):\n", display.name().c_str());
    // CPU time, as the machine is shared. The whole program gets about 1 ms of a
    // core a frame (2.5 % at 25 frames a second); the present may take a fifth of
    // it, some 60 framebuffer copies at this memcpy's speed.
    benchsupport::printRatio(collector, "present / memcpy of the framebuffer, CPU time", "presentFrame/real_time",
                             "memcpyFramebuffer/real_time", 60.0, benchsupport::Clock::Cpu);
    // Beside it the wall time, which adds the X server's part and any preemption.
    benchsupport::printRatio(collector, "present / memcpy of the framebuffer, real time", "presentFrame/real_time",
                             "memcpyFramebuffer/real_time", 0, benchsupport::Clock::Real);
    benchmark::Shutdown();
    return 0;
}
