// Speed of the graphics operations the editor runs on every key: the page snapshot
// (capture and put of 320 x 350), boxes, full-page fills, text and plane images. Each
// benchmark with a target reports its time as a multiple of a memcpy or memset of the
// same bytes, measured in the same run: the counter "x_memcpy" or "x_memset" (and
// "x_empty" for a fill on a picture full of holes or on a maze against the same fill
// of the empty screen). The page images run with the fastest row kernels of the
// processor; PIXMONGER_ROWS=plain|avx2|avx512 makes the whole run use those instead
// (the context line "row_kernels" names the ones measured).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/graphics_rows.h"
#include "platform/machine.h"
#include "tests/support/test_host.h"

namespace {

using Clock = std::chrono::steady_clock;

void Noise() {
    uint32_t seed = 1;
    Machine& m = TheMachine();
    for (auto& row : m.vram)
        for (uint8_t& px : row) {
            seed = seed * 1664525u + 1013904223u;
            px = uint8_t(seed >> 28);
        }
}

// The median time of one call of f, in ns, over batches of repeated calls.
double MedianNs(const std::function<void()>& f, int reps = 200, int batches = 15) {
    std::vector<double> t;
    for (int b = 0; b < batches; b++) {
        auto start = Clock::now();
        for (int i = 0; i < reps; i++) f();
        t.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / reps);
    }
    std::nth_element(t.begin(), t.begin() + batches / 2, t.end());
    return t[batches / 2];
}

double MemcpyNs(size_t bytes) {
    static std::vector<uint8_t> from(bytes, 7), to(bytes);
    from.resize(bytes, 7), to.resize(bytes);
    uint8_t* d = to.data();
    const uint8_t* s = from.data();
    return MedianNs([&] {
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(s);
        std::memcpy(d, s, bytes);
        benchmark::ClobberMemory();
    });
}

double MemsetNs(size_t bytes) {
    static std::vector<uint8_t> to(bytes);
    to.resize(bytes);
    uint8_t* d = to.data();
    int c = 0;
    return MedianNs([&] {
        benchmark::DoNotOptimize(d);
        std::memset(d, ++c & 15, bytes);
        benchmark::ClobberMemory();
    });
}

// Runs the benchmark loop over f and reports its time against a reference in ns.
void Measure(benchmark::State& state, const std::function<void()>& f, const char* counter,
             double referenceNs) {
    auto start = Clock::now();
    for (auto _ : state) f();
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (state.iterations() > 0) state.counters[counter] = ns / double(state.iterations()) / referenceNs;
}

constexpr long kPageImageBytes = 4 + 350 * 4 * 40;   // the Bitmap image of 320 x 350

void BM_CapturePage(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    Measure(state, [&] { benchmark::DoNotOptimize(CaptureImage(0, 0, 319, 349, buf)); },
            "x_memcpy", MemcpyNs(kPageImageBytes));
}
BENCHMARK(BM_CapturePage)->Unit(benchmark::kMicrosecond);

// Every action of PutImage on the whole page.
void BM_PutPage(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    CaptureImage(0, 0, 319, 349, buf);
    int action = int(state.range(0));
    Measure(state, [&] { benchmark::DoNotOptimize(PutImage(0, 0, buf, 0, action)); },
            "x_memcpy", MemcpyNs(kPageImageBytes));
}
BENCHMARK(BM_PutPage)->DenseRange(kPutOr, kPutXor)->Unit(benchmark::kMicrosecond);

void BM_CaptureAndPutPage(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    Measure(state, [&] {
        CaptureImage(0, 0, 319, 349, buf);
        PutImage(0, 0, buf, 0, kPutCopy);
    }, "x_memcpy", 2 * MemcpyNs(kPageImageBytes));
}
BENCHMARK(BM_CaptureAndPutPage)->Unit(benchmark::kMicrosecond);

void BM_FillBoxPage(benchmark::State& state) {
    StartTestMachine();
    int c = 0;
    Measure(state, [&] { FillBox(0, 0, 319, 349, ++c & 15); }, "x_memset", MemsetNs(320 * 350));
}
BENCHMARK(BM_FillBoxPage)->Unit(benchmark::kMicrosecond);

// The pictures the fills run on: 0 the empty screen, 1 the same with many small holes
// (little squares and dots of the border colour 15 all over it), 2 and 3 spiral mazes
// (a wall of 15 winding inwards, corridors 3 and 1 pixels wide); all are closed by a
// line of the border at x = 320 for the page fills. Each fill starts at (fillX, fillY).
int fillX = 100, fillY = 100;

void Spiral(int right, int bottom, int pitch) {
    int left = 0, top = pitch, x = 0, y = 0;
    for (;;) {
        if (right - x < pitch) break;
        DrawLine(x, y, right, y, 15), x = right;
        if (bottom - y < pitch) break;
        DrawLine(x, y, x, bottom, 15), y = bottom;
        if (x - left < pitch) break;
        DrawLine(x, y, left, y, 15), x = left;
        if (y - top < pitch) break;
        DrawLine(x, y, x, top, 15), y = top;
        left += pitch, top += pitch, right -= pitch, bottom -= pitch;
    }
}

void Picture(int kind, bool page) {
    StartTestMachine();
    fillX = fillY = 100;
    if (kind == 1) {
        uint32_t seed = 5;
        for (int y = 2; y < 350; y += 6)
            for (int x = 3; x < 640; x += 7) {
                seed = seed * 1664525u + 1013904223u;
                if (seed >> 31) FillBox(x, y, x + int(seed >> 28 & 3), y + int(seed >> 26 & 1), 15);
                else SetPixel(x, y, 15);
            }
        SetPixel(100, 100, 0);
    }
    if (kind >= 2) {
        Spiral(page ? 319 : 639, 349, kind == 2 ? 4 : 2);
        fillX = fillY = 1;   // the outer end of the corridor
    }
    if (page) DrawLine(320, 0, 320, 349, 15);
}

// A fill benchmark: the fill's time against a memcpy of 112 KB, and on the other
// pictures also against the same fill of the empty screen.
void MeasureFill(benchmark::State& state, bool page, const std::function<void(int)>& fill) {
    int kind = int(state.range(0));
    int c = 0;
    double emptyNs = 0;
    if (kind >= 1) {
        Picture(0, page);
        emptyNs = MedianNs([&] { fill(++c); }, 20);
    }
    Picture(kind, page);
    auto start = Clock::now();
    for (auto _ : state) fill(++c);
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (state.iterations() == 0) return;
    ns /= double(state.iterations());
    state.counters["x_memcpy"] = ns / MemcpyNs(112000);
    if (kind >= 1) state.counters["x_empty"] = ns / emptyNs;
}

void BM_FloodFillScreen(benchmark::State& state) {   // the whole screen
    MeasureFill(state, false, [](int c) { FloodFill(fillX, fillY, c % 14 + 1, 15); });
}
BENCHMARK(BM_FloodFillScreen)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_FloodFillTiledPage(benchmark::State& state) {
    std::string tile = "\xAA\x66\x1E\x01\x55\x33\x0F\x80";
    MeasureFill(state, true, [&](int) { FloodFillTiled(fillX, fillY, tile, 15); });
}
BENCHMARK(BM_FloodFillTiledPage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_FillUntilOtherPage(benchmark::State& state) {
    // Alternates between two colours so that every call fills the area again; the
    // holes and walls keep colour 15, which neither fill touches.
    MeasureFill(state, true, [](int c) { FillUntilOther(kReplace, c & 1 ? 5 : 6, fillX, fillY); });
}
BENCHMARK(BM_FillUntilOtherPage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_DrawTextLine(benchmark::State& state) {
    StartTestMachine();
    std::string line(40, 'W');
    for (auto _ : state) benchmark::DoNotOptimize(DrawText(0, line, 0, 100, 15, 4, 8));
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

// The title picture: 320 x 200 in all four planes, put with each raster function.
void BM_PutPlanesTitle(benchmark::State& state) {
    StartTestMachine();
    Noise();
    ImageBuffer buf = MakeBuffer(8, 0, 4000);
    CapturePlanes(15, 0, 0, 319, 199, buf);
    int function = int(state.range(0));
    Measure(state, [&] { PutPlanes(function, 0, 0, buf); }, "x_memcpy",
            MemcpyNs(PlaneImageSize(15, 0, 0, 319, 199)));
}
BENCHMARK(BM_PutPlanesTitle)->Arg(kReplace)->Arg(kXor)->Unit(benchmark::kMicrosecond);

void BM_Circle(benchmark::State& state) {
    StartTestMachine();
    for (auto _ : state) DrawEllipse(160, 175, 100, 4);
}
BENCHMARK(BM_Circle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* name = std::getenv("PIXMONGER_ROWS"); name && *name) {
        const RowKernels* kernels = ProcessorRowsNamed(name);
        if (!kernels) {
            std::fprintf(stderr, "PIXMONGER_ROWS=%s: this processor has no such row kernels\n", name);
            return 2;
        }
        UseRowKernels(*kernels);
    }
    benchmark::AddCustomContext("row_kernels", ActiveRows().name);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
