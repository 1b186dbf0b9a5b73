// The blitter against memcpy and SDL's 8-bit blits on the same pixels, and the
// pixel-exact collision test. Prints the ratios the drawing budget depends on.
#include "bench/support/bench_support.h"
#include "gfx/bitmap.h"
#include "gfx/image_set.h"
#include "gfx/sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t ScreenWidth = 440;
constexpr int32_t ScreenHeight = 330;
constexpr int32_t SpriteSize = 80;
// At 180, 120 the 80×80 sprite ends at 260, 200, well inside 440×330, so no sprite benchmark
// clips.
constexpr int32_t SpriteX = 180, SpriteY = 120;

// A skater-like figure: a body, two legs apart, a stick, holes; a few runs a row.
void paintFigure(gfx::Bitmap& b, int32_t variant)
{
    // Starting from Transparent leaves every pixel that the shapes do not cover keyed out.
    b.fill(gfx::Transparent);
    const int32_t n = b.width;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const int32_t dx = x - n / 2, dy = y - n / 3;
            // An ellipse with a small hole where dx² + dy² < 20. variant moves the left leg and
            // the stick, so figures 0 and 7 differ.
            const bool body = dx * dx * 4 + dy * dy < (n * n) / 5 && !(dx * dx + dy * dy < 20);
            const bool legs = y > n / 2 && (std::abs(x - n / 3 - variant) < 5 || std::abs(x - 2 * n / 3) < 5);
            const bool stick = std::abs(y - (x + variant) * 3 / 4 - 10) < 2 && x > n / 2;
            if (body || legs || stick)
                b.setPixel(x, y, static_cast<uint8_t>(10 + (x * 3 + y) % 200));
        }
    b.updateTransparency();
}

// Built once and shared by every benchmark, so all of them draw into the same screen pixels.
struct Fixture {
    gfx::Bitmap screen{ScreenWidth, ScreenHeight};
    gfx::Bitmap background{ScreenWidth, ScreenHeight};
    gfx::ImageSet sprites;
    std::unique_ptr<gfx::Bitmap> keyedOnly;
    SDL_Surface* sdlScreen = nullptr;
    SDL_Surface* sdlBackground = nullptr;
    SDL_Surface* sdlSprite = nullptr;
    SDL_Surface* sdlSpriteRle = nullptr;

    Fixture()
    {
        for (int32_t y = 0; y < ScreenHeight; ++y)
            for (int32_t x = 0; x < ScreenWidth; ++x)
                background.setPixel(x, y, static_cast<uint8_t>((x ^ y) % 240));
        background.updateTransparency();
        screen.fill(0);
        gfx::Bitmap* figure = sprites.appendBlank(SpriteSize, SpriteSize);
        paintFigure(*figure, 0);
        figure->buildMasks();
        figure->buildRuns();
        gfx::Bitmap* other = sprites.appendBlank(SpriteSize, SpriteSize);
        paintFigure(*other, 7);
        other->buildMasks();
        other->buildRuns();
        // A copy with its run list dropped, which BM_KeyedCopySprite blits to compare against the
        // run copy of the same figure.
        keyedOnly = figure->clone();
        keyedOnly->runs.reset();

        // The surfaces wrap the bitmaps' own pixels, so SDL blits write into the same memory as
        // the gfx blits.
        sdlScreen = wrap(screen);
        sdlBackground = wrap(background);
        sdlSprite = wrap(*figure);
        // Two surfaces over one figure, both color-keyed and one also run-length encoded, to set
        // SDL's plain keyed blit against its RLE path.
        sdlSpriteRle = wrap(*figure);
        SDL_SetColorKey(sdlSprite, SDL_TRUE, gfx::Transparent);
        SDL_SetColorKey(sdlSpriteRle, SDL_TRUE, gfx::Transparent);
        SDL_SetSurfaceRLE(sdlSpriteRle, 1);
    }
    ~Fixture()
    {
        for (SDL_Surface* s : {sdlScreen, sdlBackground, sdlSprite, sdlSpriteRle})
            SDL_FreeSurface(s);
    }

    // An 8-bit surface over the bitmap's own pixels, all sharing one palette so
    // that SDL copies indexes without mapping them.
    SDL_Surface* wrap(gfx::Bitmap& b)
    {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(b.pixelData(), b.width, b.height, 8, b.pitch, SDL_PIXELFORMAT_INDEX8);
        // Made on the first wrap and reused by every later one.
        if (!sharedPalette) {
            sharedPalette = SDL_AllocPalette(256);
            for (int i = 0; i < 256; ++i)
                sharedPalette->colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                                            static_cast<Uint8>(i * 7), 255};
        }
        SDL_SetSurfacePalette(s, sharedPalette);
        return s;
    }
    // Declared after wrap but set by its default initializer before the constructor body runs, so
    // the first wrap sees null.
    SDL_Palette* sharedPalette = nullptr;
};

Fixture& fixture()
{
    // Built on first use, which main triggers before the benchmarks, so construction is not timed.
    static Fixture f;
    return f;
}

// Times one drawing step; frame-sized steps also report their throughput.
template <typename Step> void timeDrawing(benchmark::State& state, bool fullFrame, Step step)
{
    for (auto _ : state) {
        step(fixture());
        // Keeps the writes to screen from being optimized away between iterations.
        benchmark::ClobberMemory();
    }
    if (fullFrame)
        state.SetBytesProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}

void BM_MemcpyFullFrame(benchmark::State& state)
{
    timeDrawing(state, true,
                [](Fixture& f) { std::memcpy(f.screen.pixelData(), f.background.pixelData(), f.screen.pixelCount()); });
}
BENCHMARK(BM_MemcpyFullFrame);

void BM_OpaqueCopyFullFrame(benchmark::State& state)
{
    timeDrawing(state, true, [](Fixture& f) { f.screen.blit(f.background, 0, 0); });
}
BENCHMARK(BM_OpaqueCopyFullFrame);

void BM_SdlBlitFullFrame(benchmark::State& state)
{
    timeDrawing(state, true, [](Fixture& f) {
        SDL_Rect at{0, 0, ScreenWidth, ScreenHeight};
        SDL_BlitSurface(f.sdlBackground, nullptr, f.sdlScreen, &at);
    });
}
BENCHMARK(BM_SdlBlitFullFrame);

// Plain copies of the 80 sprite rows, transparency ignored: a floor for the sprite copies below.
void BM_MemcpySpriteRows(benchmark::State& state)
{
    timeDrawing(state, false, [](Fixture& f) {
        const gfx::Bitmap& sprite = *f.sprites.image(0);
        for (int32_t y = 0; y < SpriteSize; ++y)
            std::memcpy(f.screen.pixels.row(SpriteY + y) + SpriteX, sprite.pixels.row(y), SpriteSize);
    });
}
BENCHMARK(BM_MemcpySpriteRows);

void BM_RunCopySprite(benchmark::State& state)
{
    timeDrawing(state, false, [](Fixture& f) { f.screen.blit(*f.sprites.image(0), SpriteX, SpriteY); });
}
BENCHMARK(BM_RunCopySprite);

void BM_KeyedCopySprite(benchmark::State& state)
{
    timeDrawing(state, false, [](Fixture& f) { f.screen.blit(*f.keyedOnly, SpriteX, SpriteY); });
}
BENCHMARK(BM_KeyedCopySprite);

// The member pointer selects which of the fixture's surfaces is blitted.
void sdlSpriteBlit(benchmark::State& state, SDL_Surface* Fixture::*surface)
{
    timeDrawing(state, false, [surface](Fixture& f) {
        SDL_Rect at{SpriteX, SpriteY, SpriteSize, SpriteSize};
        SDL_BlitSurface(f.*surface, nullptr, f.sdlScreen, &at);
    });
}

void BM_SdlKeyedBlitSprite(benchmark::State& state)
{
    sdlSpriteBlit(state, &Fixture::sdlSprite);
}
BENCHMARK(BM_SdlKeyedBlitSprite);

void BM_SdlRleBlitSprite(benchmark::State& state)
{
    sdlSpriteBlit(state, &Fixture::sdlSpriteRle);
}
BENCHMARK(BM_SdlRleBlitSprite);

// Each sprite gets its own image-set copy of a figure, with pixel-exact testing on; place moves
// only b.
struct CollisionPair {
    gfx::ImageSet one, two;
    gfx::Sprite a{&one}, b{&two};
    CollisionPair()
    {
        one.appendCopy(*fixture().sprites.image(0));
        two.appendCopy(*fixture().sprites.image(1));
        a.setFrame(0);
        b.setFrame(0);
        a.setPixelExact(true);
        b.setPixelExact(true);
    }
    void place(int32_t dx, int32_t dy) { b.setPosition(static_cast<float>(100 + dx), static_cast<float>(100 + dy)); }
};

void BM_PixelExactCollisionMiss(benchmark::State& state)
{
    // The worst case: the largest box overlap at which no pixels meet, so every
    // row of the overlap is compared.
    CollisionPair pair;
    int32_t bestArea = -1, bestX = 0, bestY = 0;
    // Tries every offset from -79 to 79 on both axes, 159 × 159 placements. Boxes offset by 10, -5
    // overlap 70 × 75 = 5250.
    for (int32_t dy = -SpriteSize + 1; dy < SpriteSize; ++dy)
        for (int32_t dx = -SpriteSize + 1; dx < SpriteSize; ++dx) {
            pair.place(dx, dy);
            const int32_t area = (SpriteSize - std::abs(dx)) * (SpriteSize - std::abs(dy));
            // Strict > keeps the first placement found among equal areas.
            if (area > bestArea && !pair.a.collides(pair.b))
                bestArea = area, bestX = dx, bestY = dy;
        }
    pair.place(bestX, bestY);
    state.SetLabel("overlap " + std::to_string(SpriteSize - std::abs(bestX)) + "x" +
                   std::to_string(SpriteSize - std::abs(bestY)));
    for (auto _ : state) {
        // Both sprites are marked moved again before each timed call, so every call starts from
        // the same state.
        pair.a.moved = pair.b.moved = true;
        benchmark::DoNotOptimize(pair.a.collides(pair.b));
    }
}
BENCHMARK(BM_PixelExactCollisionMiss);

void BM_PixelExactCollisionHit(benchmark::State& state)
{
    CollisionPair pair;
    pair.place(5, 3);
    // The 5, 3 offset must touch, or the timing would measure a miss instead.
    if (!pair.a.collides(pair.b)) {
        state.SkipWithError("the figures were expected to touch");
        return;
    }
    for (auto _ : state) {
        pair.a.moved = pair.b.moved = true;
        benchmark::DoNotOptimize(pair.a.collides(pair.b));
    }
}
BENCHMARK(BM_PixelExactCollisionHit);

} // namespace

int main(int argc, char** argv)
{
    if (!benchsupport::initialize(argc, argv))
        return 1;
    // Prints sprite 0's run count and whether it has a run list, so the run-copy figures can be
    // read against it.
    const gfx::Bitmap& sprite = *fixture().sprites.image(0);
    std::printf("sprite %dx%d: %zu runs, run list %s\n", sprite.width, sprite.height,
                sprite.runList() ? sprite.runList()->size() : size_t{0}, sprite.hasRuns() ? "yes" : "no");
    benchsupport::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Each line compares the median CPU times of a pair of benchmarks collected above.
    std::printf("\nratios of median CPU times, ours / theirs (the machine is shared, so CPU time, not wall time):\n");
    benchsupport::printRatio(collector, "run copy 80x80 / SDL RLE blit", "BM_RunCopySprite", "BM_SdlRleBlitSprite",
                             1.0);
    benchsupport::printRatio(collector, "opaque full frame / memcpy", "BM_OpaqueCopyFullFrame", "BM_MemcpyFullFrame",
                             1.3);
    benchsupport::printRatio(collector, "keyed copy 80x80 / SDL keyed blit", "BM_KeyedCopySprite",
                             "BM_SdlKeyedBlitSprite", 0);
    benchsupport::printRatio(collector, "run copy 80x80 / keyed copy", "BM_RunCopySprite", "BM_KeyedCopySprite", 0);
    benchsupport::printRatio(collector, "opaque full frame / SDL full-frame blit", "BM_OpaqueCopyFullFrame",
                             "BM_SdlBlitFullFrame", 0);
    benchmark::Shutdown();
    return 0;
}
