// Runs pixmonger-headless for the end-to-end tests: a fresh directory under /tmp, the
// key script in a file beside it, every dump asked for and read back.
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "platform/machine.h"

namespace {

// The run directories are kept while the test process lives and for a failed test
// afterwards; a passing process removes them at its exit.
struct RunDirectories {
    std::vector<std::string> dirs;
    // Failed() speaks for the whole test program, so one failure anywhere keeps the directories of
    // the passing tests too.
    ~RunDirectories() {
        const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
        if (unit && unit->Failed()) return;
        for (const std::string& d : dirs) {
            // With an error code remove_all reports a failure instead of throwing; an exception
            // leaving a destructor would end the process.
            std::error_code ignored;
            std::filesystem::remove_all(d, ignored);
        }
    }
};

void RememberRunDirectory(const std::string& dir) {
    // The static object is built on the first call and destroyed at process exit, which is what
    // delays the removal until all tests are done.
    static RunDirectories all;
    if (!dir.empty()) all.dirs.push_back(dir);
}

// A file that can not be opened gives an empty string, so a dump the run never wrote looks like an
// empty one.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A P6 file back to palette indices (255 for a colour outside the palette).
std::vector<uint8_t> DecodePpm(const std::string& bytes, int& width, int& height) {
    std::istringstream in(bytes);
    std::string magic;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace with
    // >> instead could swallow pixel bytes that happen to look like blanks.
    in.get();
    std::vector<uint8_t> pixels;
    if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) {
        width = height = 0;
        return pixels;
    }
    size_t at = size_t(in.tellg());
    // Pixels start at 255, so those missing from a truncated file stay marked as no palette
    // colour.
    pixels.assign(size_t(width) * height, 255);
    for (size_t i = 0; i < pixels.size() && at + 3 * i + 2 < bytes.size(); i++) {
        // Three bytes become 0xRRGGBB: 255, 0, 128 gives 0xFF0080. The casts to uint8_t keep a
        // byte above 127 from being sign-extended where char is signed.
        uint32_t rgb = uint32_t(uint8_t(bytes[at + 3 * i])) << 16 |
                       uint32_t(uint8_t(bytes[at + 3 * i + 1])) << 8 |
                       uint8_t(bytes[at + 3 * i + 2]);
        for (int c = 0; c < 16; c++)
            if (kEgaPalette[c] == rgb) pixels[i] = uint8_t(c);
    }
    return pixels;
}

// The text right after "field": in the JSON, or npos.
size_t ValueAt(const std::string& json, const std::string& field) {
    // A plain text search: the first match wins at whatever depth it is nested, and the colon must
    // follow the closing quote directly.
    size_t at = json.find("\"" + field + "\":");
    if (at == std::string::npos) return at;
    // The 3 is for two quotes and the colon: "foolOn": is 6 + 3 characters long.
    at += field.size() + 3;
    while (at < json.size() && json[at] == ' ') at++;
    return at;
}

}  // namespace

int HeadlessRun::Pixel(int x, int y) const {
    // The size check also covers a run without a usable screen dump, where screen is empty and
    // every pixel reads as -1.
    if (x < 0 || x >= 640 || y < 0 || y >= 350 || screen.size() != 640 * 350) return -1;
    return screen[size_t(y) * 640 + x];
}

long HeadlessRun::StateNumber(const std::string& field) const {
    size_t at = ValueAt(state, field);
    // LONG_MIN tells a missing field from one that holds 0.
    if (at == std::string::npos) return LONG_MIN;
    return std::strtol(state.c_str() + at, nullptr, 10);
}

std::string HeadlessRun::StateString(const std::string& field) const {
    size_t at = ValueAt(state, field);
    if (at == std::string::npos || state[at] != '"') return "";
    std::string out;
    for (at++; at < state.size() && state[at] != '"'; at++) {
        if (state[at] != '\\') {
            out += state[at];
        } else if (state[++at] == 'u') {
            out += char(std::strtol(state.substr(at + 1, 4).c_str(), nullptr, 16));
            // This stops on the last hex digit, and the loop's own at++ steps past it.
            at += 4;
        } else {
            out += state[at];
        }
    }
    return out;
}

std::string HeadlessRun::ReadFile(const std::string& name) const { return Slurp(dir + "/" + name); }

bool HeadlessRun::HasFile(const std::string& name) const {
    return std::filesystem::exists(dir + "/" + name);
}

CommandOutput RunCommand(const std::string& command) {
    CommandOutput r;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) r.out.append(chunk, n);
        // The output is read to its end first, so the command can not block on a full pipe while
        // pclose waits for it. A command ended by a signal has no exit status and gives -1.
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

HeadlessRun RunHeadless(const std::string& script,
                        const std::map<std::string, std::string>& files,
                        const std::string& extraArgs, int timeoutSeconds) {
    HeadlessRun run;
    char pattern[] = "/tmp/pixmonger-run-XXXXXX";
    std::string base = mkdtemp(pattern) ? pattern : "";
    RememberRunDirectory(base);
    // Without a directory nothing is started, and the caller sees the default exitCode of -1.
    if (base.empty()) return run;
    run.dir = base + "/run";   // the run's current directory holds only its own files
    std::filesystem::create_directories(run.dir);
    for (const auto& [name, bytes] : files) Spit(run.dir + "/" + name, bytes);
    Spit(base + "/keys.txt", script);
    // The dumps go one level up, which keeps them out of the directory the tests inspect. When the
    // time is up, timeout ends the run and reports 124; if the program ignores that, -k 5 kills it
    // five seconds later.
    std::string command = "cd '" + run.dir + "' && timeout -k 5 " +
                          std::to_string(timeoutSeconds) + " '" HEADLESS_BIN "'" +
                          " --keys ../keys.txt --screen ../screen.ppm --window ../window.ppm"
                          " --text ../text.txt --state ../state.json " + extraArgs + " 2>&1";
    CommandOutput ran = RunCommand(command);
    run.output = ran.out;
    run.exitCode = ran.status;
    int w = 0, h = 0;
    run.screen = DecodePpm(Slurp(base + "/screen.ppm"), w, h);
    // Pixel indexes rows of 640, so a dump of another size is dropped rather than misread.
    if (w != 640 || h != 350) run.screen.clear();
    run.window = DecodePpm(Slurp(base + "/window.ppm"), run.windowWidth, run.windowHeight);
    run.text = Slurp(base + "/text.txt");
    run.state = Slurp(base + "/state.json");
    return run;
}

std::string DefaultConfigText() {
    const char* const lines[] = {
        "",
        "'   Yer very own personal Vexom CONFIG File.  Use this file to customize",
        "' Vexom Pixmonger seshunz.  To make changez, just use any text editor to",
        "' edit this file (Like EDIT that comes with DOS) and change tha numberz",
        "' after tha ekwul sines to yer liking.",
        "' You make take out any uv tha comments without affecting your set up.",
        "",
        "SCREENCOLOR=15                  'Starting Bacground Color",
        "CURSORSTYLE=1                   'Cursor Style iz Dot Cursor",
        "DRAWINGCOLOR=0                  'Cursor Color startz az Black",
        "FOREGROUNDTEXT=15               'Text Color for Menus",
        "BACKGROUNDTEXT=4                'Background Color for Menus",
        "STATUSBAR=0                     'Status bar iz off",
        "PIXMONGERTAG=1                  'Pixmonger Tag iz on",
        "WIDTH=320                       'Screen Width iz 320",
        "HITE=350                        'Screen Hite iz 350",
    };
    std::string text;
    // Each line ends in CR LF, the blank ones included.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}
