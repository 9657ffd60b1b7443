// pixmonger-convert's ANSI conversion and the editor's whole Glyphate command of a busy 79 x 350 picture (the largest region)
// beside chafa's exact mode on the same image, both measured here in CPU time; chafa's
// start-up (the same run on a 1 x 2 image) is taken off its figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include "frontends/convert/convert.h"

double GlyphateWholeCommandCpuSeconds(int rounds);   // glyphate_bench.cpp

namespace {

constexpr int kCells = 79 * 175;

Picture BusyPicture(int width, int height) {
    Picture p;
    p.width = width, p.height = height;
    uint32_t seed = 7;
    for (int i = 0; i < width * height; i++) {
        seed = seed * 1664525u + 1013904223u;
        p.pixels.push_back(uint8_t(seed >> 28));
    }
    return p;
}

double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// CPU seconds (user and system) of one chafa run on the image, output thrown away;
// negative when chafa can not be run.
double ChafaCpuSeconds(const std::string& image, const std::string& size) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1), dup2(null, 2);
        execlp("chafa", "chafa", "--format", "symbols", "--symbols", "vhalf", "--colors", "16",
               "--dither", "none", "--preprocess", "off", "--work", "1", "--threads", "1",
               "--stretch", "--size", size.c_str(), image.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool WritePng(const Picture& p, const std::string& name) {
    std::string bytes, error;
    if (!EncodePng(p, bytes, error)) return false;
    std::ofstream(name, std::ios::binary) << bytes;
    return true;
}

// Ours: the picture to the ANSI file written in one piece, as pixmonger-convert does.
void BM_ConvertLargestRegionToAnsi(benchmark::State& state) {
    Picture busy = BusyPicture(79, 350);
    ConvertOptions options;
    options.small = state.range(0) != 0;
    std::string name = "/tmp/pixmonger-bench-" + std::to_string(getpid()) + ".ans", error;
    for (auto _ : state) benchmark::DoNotOptimize(WriteOutput(name, AnsiFileOf(busy, options), error));
    std::remove(name.c_str());
    state.counters["cpu_per_cell"] = benchmark::Counter(
        kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConvertLargestRegionToAnsi)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both in one run: chafa's CPU a cell beyond its start-up, ours, and the ratio.
void BM_ConvertBesideChafa(benchmark::State& state) {
    std::string stem = "/tmp/pixmonger-bench-" + std::to_string(getpid());
    std::string big = stem + "-busy.png", tiny = stem + "-tiny.png";
    if (!WritePng(BusyPicture(79, 350), big) || !WritePng(BusyPicture(1, 2), tiny)) {
        state.SkipWithError("the PNGs could not be written");
        return;
    }
    Picture busy = BusyPicture(79, 350);
    ConvertOptions options;
    std::string out = stem + ".ans", error;
    std::vector<double> chafa, ours, glyphate;
    for (auto _ : state) {
        double whole = ChafaCpuSeconds(big, "79x175"), start = ChafaCpuSeconds(tiny, "1x1");
        if (whole < 0 || start < 0) {
            state.SkipWithError("chafa could not be run (Debian package chafa)");
            break;
        }
        chafa.push_back(whole - start);
        const int rounds = 50;
        double before = ProcessCpuSeconds();
        for (int i = 0; i < rounds; i++) WriteOutput(out, AnsiFileOf(busy, options), error);
        ours.push_back((ProcessCpuSeconds() - before) / rounds);
        glyphate.push_back(GlyphateWholeCommandCpuSeconds(rounds));
    }
    std::remove(big.c_str()), std::remove(tiny.c_str()), std::remove(out.c_str());
    if (chafa.empty()) return;
    double chafaCell = Median(chafa) / kCells, oursCell = Median(ours) / kCells;
    state.counters["chafa_ns_per_cell"] = chafaCell * 1e9;
    state.counters["ours_ns_per_cell"] = oursCell * 1e9;
    state.counters["times_cheaper"] = chafaCell / oursCell;
    double glyphateCell = Median(glyphate) / kCells;
    state.counters["glyphate_ns_per_cell"] = glyphateCell * 1e9;
    state.counters["glyphate_times_cheaper"] = chafaCell / glyphateCell;
}
BENCHMARK(BM_ConvertBesideChafa)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
