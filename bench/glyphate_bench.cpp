// Glyphate of the largest region (79 x 350 pixels, 13,825 cells) of a busy picture, the
// whole command as the user runs it: file name typed, overwrite answered, file written.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <string>
#include "ansi/ansi_writer.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "tests/support/test_host.h"

namespace {

constexpr int kCells = 79 * 175;

// Every pixel of the page a pseudo-random colour: no two neighbours alike for long.
void BusyPage() {
    uint32_t seed = 7;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) {
            seed = seed * 1664525u + 1013904223u;
            SetPixel(x, y, int(seed >> 28));
        }
}

void StartEditorOnBusyPage() {
    StartTestMachine("", 1 << 30);
    AllocateBuffers();
    ed = EditorState{};
    SetInitialValues(true);
    ed.pageImageBytes = PlaneImageSize(15, 0, 0, 319, 349);
    ResizeBuffer(undoImage, 0, ed.pageImageBytes / 4 + 1);
    SetVideoMode(13);
    SetLogicalScreen(640, 350);
    BusyPage();
    TakeSnapshot();
    ed.selLeft = 0, ed.selTop = 0, ed.selRight = 80, ed.selBottom = 350;
}

void Glyphate(benchmark::State& state, bool small) {
    char dir[] = "/tmp/pixmonger-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        state.SkipWithError("no temporary directory");
        return;
    }
    StartEditorOnBusyPage();
    for (auto _ : state) {
        state.PauseTiming();
        std::remove("OUT.ANS");   // a new file each time: no overwrite question
        AddTestKeys("OUT.ANS<Enter>");
        state.ResumeTiming();
        if (small) GlyphateSmall();
        else GlyphateFast();
        ed.selRight = 80;
    }
    state.counters["cpu_per_cell"] = benchmark::Counter(
        kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::remove("OUT.ANS");
    chdir("/");
    rmdir(dir);
}

}  // namespace

// CPU seconds of one whole Glyphate (fast) of the largest region, the median of rounds.
double GlyphateWholeCommandCpuSeconds(int rounds) {
    char dir[] = "/tmp/pixmonger-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return -1;
    StartEditorOnBusyPage();
    std::vector<double> each;
    for (int i = 0; i < rounds; i++) {
        std::remove("OUT.ANS");
        AddTestKeys("OUT.ANS<Enter>");
        timespec a, b;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        GlyphateFast();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        each.push_back(double(b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) * 1e-9);
        ed.selRight = 80;
    }
    std::remove("OUT.ANS");
    chdir("/");
    rmdir(dir);
    std::sort(each.begin(), each.end());
    return each[each.size() / 2];
}

namespace {

void BM_GlyphateFastWholeCommand(benchmark::State& state) { Glyphate(state, false); }
BENCHMARK(BM_GlyphateFastWholeCommand)->Unit(benchmark::kMicrosecond);
void BM_GlyphateSmallWholeCommand(benchmark::State& state) { Glyphate(state, true); }
BENCHMARK(BM_GlyphateSmallWholeCommand)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The encoding alone, of the same busy pixels.
void BM_EncodeAnsiLargestRegion(benchmark::State& state) {
    AnsiPixels pixels;
    pixels.width = 79;
    pixels.lines = 175;
    uint32_t seed = 7;
    for (int i = 0; i < 79 * 350; i++) {
        seed = seed * 1664525u + 1013904223u;
        pixels.rows.push_back(int8_t(seed >> 28));
    }
    AnsiStyle style;
    style.small = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(EncodeAnsi(pixels, style));
    state.counters["cpu_per_cell"] = benchmark::Counter(
        kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EncodeAnsiLargestRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
