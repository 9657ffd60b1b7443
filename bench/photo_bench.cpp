// A photo of 1920 x 1080 (a JPEG) to 79 columns of ANSI, as one run of pixmonger-convert
// and one of chafa doing the same job (--symbols vhalf --colors 16, 79 columns, cells
// twice as tall as wide), both timed as whole processes on the wall clock, in one run.
// Ours writes a new file each time, as chafa writes to a pipe: replacing an old file
// would add the sync that makes the replacement safe.
// The photo is made at the start from the look test's astronaut with fine noise on it,
// so that it holds as much detail as a camera's picture.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vips/vips.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Wall seconds of one run of the program, its output thrown away; negative on failure.
double RunSeconds(const std::vector<std::string>& args) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null) dup2(fileno(null), 1), dup2(fileno(null), 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool MakePhoto(const std::string& name) {
    if (VIPS_INIT("pixmonger-bench")) return false;
    std::string source = std::string(SOURCE_DIR) + "/tests/fixtures/look/astronaut.jpg";
    VipsImage *in = vips_image_new_from_file(source.c_str(), nullptr), *big = nullptr,
              *noise = nullptr, *sum = nullptr, *bytes = nullptr;
    bool ok = in && !vips_resize(in, &big, 1920.0 / in->Xsize, "vscale", 1080.0 / in->Ysize, nullptr) &&
              !vips_gaussnoise(&noise, 1920, 1080, "sigma", 12.0, "mean", 0.0, nullptr) &&
              !vips_add(big, noise, &sum, nullptr) && !vips_cast_uchar(sum, &bytes, nullptr) &&
              !vips_jpegsave(bytes, name.c_str(), "Q", 90, nullptr);
    for (VipsImage* image : {in, big, noise, sum, bytes})
        if (image) g_object_unref(image);
    return ok;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PhotoToAnsiBesideChafa(benchmark::State& state) {
    std::string stem = "/tmp/pixmonger-photo-" + std::to_string(getpid());
    std::string photo = stem + ".jpg", out = stem + ".ans";
    if (!MakePhoto(photo)) {
        state.SkipWithError("the photo could not be made");
        return;
    }
    std::vector<double> ours, chafa;
    for (auto _ : state) {
        std::remove(out.c_str());
        double a = RunSeconds({CONVERT_BIN, photo, out, "--width", "79"});
        double b = RunSeconds({"chafa", "--format", "symbols", "--symbols", "vhalf", "--colors", "16",
                               "--size", "79x", "--font-ratio", "1/2", "--animate", "off", photo});
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "pixmonger-convert failed" : "chafa could not be run");
            break;
        }
        ours.push_back(a), chafa.push_back(b);
    }
    std::remove(photo.c_str()), std::remove(out.c_str());
    if (ours.empty()) return;
    state.counters["ours_ms"] = Median(ours) * 1e3;
    state.counters["chafa_ms"] = Median(chafa) * 1e3;
    state.counters["times_chafa"] = Median(ours) / Median(chafa);   // the target: 3 at most
}
BENCHMARK(BM_PhotoToAnsiBesideChafa)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
