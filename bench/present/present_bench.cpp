// The present step of the real window layer under Qt's offscreen platform:
// one 440 x 330 frame of colour indexes turned into screen colours through
// the current palette and painted.
#include "gfx/main_window.h"
#include "platform/qt/qt_install.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

void presentFrame(benchmark::State& state)
{
    platform::installQtWindowSystem();
    gfx::MainWindow window("Puckvale");
    window.setMenu(128);
    window.setFramebufferSize(440, 330);
    window.create();
    gfx::Palette palette;
    window.setWantedPalette(&palette);
    window.present();
    window.pumpMessages(); // the window is exposed once its first events are handled
    uint8_t* pixels = window.pixelData();
    for (size_t i = 0; i < window.pixelCount(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + i / 440);
    for (auto _ : state) {
        window.present();
        pixels[0] = static_cast<uint8_t>(pixels[0] + 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(presentFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Goal: at most 0.5 ms per presented frame (see presentFrame above).\n");
    return 0;
}
