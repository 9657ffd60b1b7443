// Speed of the graphics operations the editor runs on every key: the page snapshot
// (capture and put of 320 x 350), boxes, full-page fills, text and plane images.
#include <benchmark/benchmark.h>
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/support/test_host.h"

namespace {

void Noise() {
    uint32_t seed = 1;
    Machine& m = TheMachine();
    for (auto& row : m.vram)
        for (uint8_t& px : row) {
            seed = seed * 1664525u + 1013904223u;
            px = uint8_t(seed >> 28);
        }
}

void BM_CapturePage(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    for (auto _ : state) benchmark::DoNotOptimize(CaptureImage(0, 0, 319, 349, buf));
}
BENCHMARK(BM_CapturePage)->Unit(benchmark::kMicrosecond);

void BM_PutPage(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    CaptureImage(0, 0, 319, 349, buf);
    int action = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(PutImage(0, 0, buf, 0, action));
}
BENCHMARK(BM_PutPage)->Arg(kPutCopy)->Arg(kPutXor)->Unit(benchmark::kMicrosecond);

void BM_CaptureAndPutPage(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    for (auto _ : state) {
        CaptureImage(0, 0, 319, 349, buf);
        PutImage(0, 0, buf, 0, kPutCopy);
    }
}
BENCHMARK(BM_CaptureAndPutPage)->Unit(benchmark::kMicrosecond);

void BM_FillBoxPage(benchmark::State& state) {
    StartTestMachine();
    int c = 0;
    for (auto _ : state) FillBox(0, 0, 319, 349, ++c & 15);
}
BENCHMARK(BM_FillBoxPage)->Unit(benchmark::kMicrosecond);

void BM_FloodFillScreen(benchmark::State& state) {
    StartTestMachine();
    int c = 0;
    for (auto _ : state) FloodFill(100, 100, ++c % 14 + 1, 15);   // the whole screen
}
BENCHMARK(BM_FloodFillScreen)->Unit(benchmark::kMicrosecond);

void BM_FloodFillTiledPage(benchmark::State& state) {
    StartTestMachine();
    DrawLine(320, 0, 320, 349, 15);
    std::string tile = "\xAA\x66\x1E\x01\x55\x33\x0F\x80";
    for (auto _ : state) FloodFillTiled(100, 100, tile, 15);
}
BENCHMARK(BM_FloodFillTiledPage)->Unit(benchmark::kMicrosecond);

void BM_FillUntilOtherPage(benchmark::State& state) {
    StartTestMachine();
    DrawLine(320, 0, 320, 349, 15);
    int c = 0;
    for (auto _ : state) FillUntilOther(kReplace, ++c & 1 ? 5 : 6, 100, 100);
}
BENCHMARK(BM_FillUntilOtherPage)->Unit(benchmark::kMicrosecond);

void BM_DrawTextLine(benchmark::State& state) {
    StartTestMachine();
    std::string line(40, 'W');
    for (auto _ : state) benchmark::DoNotOptimize(DrawText(0, line, 0, 100, 15, 4, 8));
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

void BM_PutPlanesTitle(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(8, 0, 4000);
    CapturePlanes(15, 0, 0, 319, 199, buf);
    for (auto _ : state) PutPlanes(kReplace, 0, 0, buf);
}
BENCHMARK(BM_PutPlanesTitle)->Unit(benchmark::kMicrosecond);

void BM_Circle(benchmark::State& state) {
    StartTestMachine();
    for (auto _ : state) DrawEllipse(160, 175, 100, 4);
}
BENCHMARK(BM_Circle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
