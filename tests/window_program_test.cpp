// The pixmonger window program as a user starts it: its options, the message when
// there is no display, and a run on a virtual X display typed into with xdotool
// (skipped where Xvfb or xdotool is missing).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/close_request.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string WindowBinary() {
#ifdef HEADLESS_BIN
    return (fs::path(HEADLESS_BIN).parent_path() / "pixmonger").string();
#else
    return "";
#endif
}

bool HasProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A child process with its own environment changes; output into files.
pid_t StartProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& dir, const std::string& out, const std::string& err) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) {
        size_t eq = e.find('=');
        if (eq == std::string::npos) unsetenv(e.c_str());
        else setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// The exit status, or -1 when the child is still running after the timeout (it is
// then killed).
int Finish(pid_t pid, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Result {
    int status = -1;
    std::string out, err;
};

Result RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
           const std::string& dir = "") {
    fs::path tmp = fs::temp_directory_path() / ("pxm_window_" + std::to_string(getpid()));
    fs::create_directories(tmp);
    std::string out = (tmp / "out").string(), err = (tmp / "err").string();
    Result r;
    r.status = Finish(StartProcess(args, env, dir, out, err), 20s);
    r.out = Slurp(out);
    r.err = Slurp(err);
    fs::remove_all(tmp);
    return r;
}

class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override {
        binary = WindowBinary();
        if (binary.empty() || !fs::exists(binary)) GTEST_SKIP() << "pixmonger is not built";
    }
    std::string binary;
};

TEST_F(WindowProgram, HelpVersionAndInAreTheOnlyOptions) {
    Result help = RunProgram({binary, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: pixmonger [--in DIR | --help | --version]"),
              std::string::npos);
    EXPECT_NE(help.out.find("man pixmonger"), std::string::npos);

    Result version = RunProgram({binary, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pixmonger " PIXMONGER_VERSION "\n");

    struct Bad { std::vector<std::string> args; const char* says; } bad[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-h"}, "unknown option -h"},
        {{"picture.pic"}, "unknown option picture.pic"},
        {{"--help", "--version"}, "unknown option --help"},
        {{"--in"}, "--in needs a folder"},
        {{"--in="}, "--in needs a folder"},
        {{"--in", ""}, "--in needs a folder"},
        {{"--in", "pics", "more"}, "unknown option more"},
        {{"--in=pics", "--help"}, "unknown option --help"},
    };
    for (const Bad& b : bad) {
        std::vector<std::string> args = {binary};
        args.insert(args.end(), b.args.begin(), b.args.end());
        Result r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << b.says;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << b.says;
        EXPECT_TRUE(r.out.empty()) << b.says;
    }
}

// Without a display SDL falls back to drivers that draw into memory; those do not count.
// Into a file or pipe the message goes plain; standard error says what was missing, and
// nothing else.
TEST_F(WindowProgram, NoDisplayGivesTheEgaMessageAndStatusOne) {
    fs::path dir = fs::temp_directory_path() / ("pxm_nodisplay_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A display named by a socket path in this test's own folder: no X server anywhere
    // can hold it, as one could hold any display number.
    std::string unreachable = "DISPLAY=" + (dir / "no-server").string() + ":0";
    struct Case { std::vector<std::string> env; std::string reason; } cases[] = {
        {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
         "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{unreachable, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
         unreachable + " can not be reached"},
    };
    for (const Case& c : cases) {
        std::string where = c.env[0] + " " + c.env.back();
        Result r = RunProgram({binary}, c.env, dir.string());
        EXPECT_EQ(r.status, 1) << where;
        EXPECT_EQ(r.out, "Sorry, but This program rekwiyerz an EGA or Better Monitor.\n") << where;
        EXPECT_EQ(r.err, "pixmonger: no display found: " + c.reason + "\n") << where;
    }
    // The start-up question about a missing configuration file was never asked.
    EXPECT_FALSE(fs::exists(dir / "PXM3.CFG"));
    fs::remove_all(dir);
}

// On a terminal the message keeps its colours.
TEST_F(WindowProgram, NoDisplayOnATerminalShowsTheMessageInItsColours) {
    int fd = -1;
    pid_t pid = forkpty(&fd, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        if (chdir(fs::temp_directory_path().c_str()) != 0) _exit(126);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    char buf[512];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) seen.append(buf, size_t(n));
    close(fd);
    EXPECT_EQ(Finish(pid, 20s), 1);
    EXPECT_NE(seen.find("\x1b[0;37;40mSorry, but This program rekwiyerz an EGA or Better "
                        "Monitor.\x1b[0m"), std::string::npos) << seen;
}

// A virtual X display of its own for one test; its screen is kept in a file (XWD
// layout) that the test reads back.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name, screenFile;
    // Xvfb picks a free display number itself and writes it to a pipe (-displayfd),
    // so tests that run at the same time never race for one.
    bool Start(const std::string& logDir) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        screenFile = logDir + "/Xvfb_screen0";
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (!freopen((logDir + "/xvfb.out").c_str(), "w", stdout) ||
                !freopen((logDir + "/xvfb.err").c_str(), "w", stderr))
                _exit(126);
            std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                  "1024x768x24", "-nolisten", "tcp", "-fbdir", logDir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        name = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

uint32_t BigEndian(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// The screen as 0xRRGGBB, read from Xvfb's 32-bit XWD file.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Screen ReadScreen(const std::string& file) {
    std::string b = Slurp(file);
    Screen s;
    if (b.size() < 100 || BigEndian(b, 44) != 32) return s;   // 32 bits a pixel
    size_t start = BigEndian(b, 0) + size_t(BigEndian(b, 76)) * 12;   // header, colours
    size_t pitch = BigEndian(b, 48);
    int w = int(BigEndian(b, 16)), h = int(BigEndian(b, 20));
    if (b.size() < start + pitch * h) return s;
    s.width = w, s.height = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(b.data() + start + y * pitch + x * 4);
            s.pixels.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    return s;
}

int Xdotool(const std::string& display, const std::string& args) {
    return std::system(
        ("DISPLAY=" + display + " timeout 20 xdotool " + args + " >/dev/null 2>&1").c_str());
}

// The window program on a virtual display of its own, in a fresh folder with a plain
// PXM3.CFG; Start returns when its window is up and the title has had time to show.
struct WindowRun {
    fs::path dir;
    VirtualDisplay x;
    pid_t app = -1;
    // options and env: further arguments and environment changes for the program;
    // config: the PXM3.CFG it finds.
    bool Start(const std::string& binary, const std::string& tag,
               const std::vector<std::string>& options = {},
               const std::vector<std::string>& env = {},
               const std::string& config =
                   "SCREENCOLOR=15\r\nCURSORSTYLE=1\r\nDRAWINGCOLOR=0\r\nSTATUSBAR=0\r\n") {
        dir = fs::temp_directory_path() / ("pxm_" + tag + "_" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "PXM3.CFG") << config;
        if (!x.Start(dir.string())) return false;
        std::vector<std::string> args = {binary}, environment = {"DISPLAY=" + x.name,
                                                                 "SDL_VIDEODRIVER"};
        args.insert(args.end(), options.begin(), options.end());
        environment.insert(environment.end(), env.begin(), env.end());
        app = StartProcess(args, environment, dir.string(), (dir / "out").string(),
                           (dir / "err").string());
        if (Xdotool(x.name, "search --sync --onlyvisible --name Pixmonger") != 0) return false;
        std::this_thread::sleep_for(1500ms);
        return true;
    }
    // Q, then Y at "Kwit? (Y/N)", typed as text; the program's exit status.
    int Quit() {
        Xdotool(x.name, "type q");
        std::this_thread::sleep_for(500ms);
        Xdotool(x.name, "type y");
        int status = Finish(app, 10s);
        app = -1;
        return status;
    }
    std::string Errors() { return Slurp((dir / "err").string()); }
    // A run that a failed assertion left behind is ended.
    ~WindowRun() {
        if (app > 0 && kill(app, SIGKILL) == 0) waitpid(app, nullptr, 0);
        fs::remove_all(dir);
    }
};

// A page pixel of the 960 x 720 window in the middle of the 1024 x 768 screen: 3
// pixels across and 3.6 lines down for every page pixel.
uint32_t PagePixel(const Screen& s, int px, int py) {
    return s.At(32 + px * 3 + 1, 24 + py * 36 / 10 + 1);
}

// The page (white), the cursor's trail (black) and the black bars, as the screen of
// the virtual display shows them; then Q and Y typed as text end the program.
TEST_F(WindowProgram, ShowsThePageFourByThreeAndTakesKeys) {
    if (!fs::exists("/usr/bin/Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowRun run;
    ASSERT_TRUE(run.Start(binary, "xvfb"));
    VirtualDisplay& x = run.x;
    Xdotool(x.name, "key Escape");   // ends the title
    std::this_thread::sleep_for(1000ms);
    // The cursor starts at (159, 100) and paints black where it stood.
    Xdotool(x.name, "key --delay 50 Left Left KP_Left KP_Left");
    std::this_thread::sleep_for(500ms);

    Screen s = ReadScreen(x.screenFile);
    ASSERT_EQ(s.width, 1024);
    auto page = [&](int px, int py) { return PagePixel(s, px, py); };
    EXPECT_EQ(page(0, 0), 0xFFFFFFu);
    EXPECT_EQ(page(319, 199), 0xFFFFFFu);
    EXPECT_EQ(page(150, 100), 0xFFFFFFu);
    for (int px = 156; px <= 158; px++) EXPECT_EQ(page(px, 100), 0x000000u) << px;
    EXPECT_EQ(page(159, 101), 0xFFFFFFu);
    EXPECT_EQ(s.At(10, 10), 0x000000u);   // outside the window

    // Narrowed to 800 x 400, the page takes 533 x 400 with bars left and right.
    Xdotool(x.name, "search --name Pixmonger windowsize 800 400");
    std::this_thread::sleep_for(700ms);
    s = ReadScreen(x.screenFile);
    ASSERT_EQ(s.width, 1024);
    EXPECT_EQ(s.At(32 + 60, 24 + 200), 0x000000u);        // left bar
    EXPECT_EQ(s.At(32 + 140, 24 + 5), 0xFFFFFFu);         // the page
    EXPECT_EQ(s.At(32 + 660, 24 + 395), 0xFFFFFFu);
    EXPECT_EQ(s.At(32 + 740, 24 + 200), 0x000000u);       // right bar

    EXPECT_EQ(run.Quit(), 0) << run.Errors();
}

// The title as the window shows it: the picture stands still while the letter turns
// on its light board at (200, 20)-(319, 177), one frame per refresh; Esc ends it.
TEST_F(WindowProgram, TheTitleLogoTurnsInTheWindow) {
    if (!fs::exists("/usr/bin/Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowRun run;
    ASSERT_TRUE(run.Start(binary, "logo"));
    VirtualDisplay& x = run.x;
    auto page = PagePixel;
    // Black pixels on the board (the letter's lines) and the picture left of it.
    auto board = [&](const Screen& s) {
        std::vector<uint32_t> v;
        for (int py = 20; py <= 177; py++)
            for (int px = 200; px <= 319; px++) v.push_back(page(s, px, py));
        return v;
    };
    auto picture = [&](const Screen& s) {
        std::vector<uint32_t> v;
        for (int py = 0; py < 200; py += 3)
            for (int px = 0; px < 195; px += 3) v.push_back(page(s, px, py));
        return v;
    };
    Screen first = ReadScreen(x.screenFile);
    ASSERT_EQ(first.width, 1024);
    std::this_thread::sleep_for(400ms);
    Screen later = ReadScreen(x.screenFile);
    ASSERT_EQ(later.width, 1024);
    std::vector<uint32_t> a = board(first), b = board(later);
    EXPECT_GT(std::count(a.begin(), a.end(), 0x000000u), 100) << "the letter's lines";
    EXPECT_NE(a, b) << "the letter turned";
    EXPECT_EQ(picture(first), picture(later)) << "the picture stands still";

    Xdotool(x.name, "key Escape");   // ends the title: the empty page
    std::this_thread::sleep_for(700ms);
    Screen s = ReadScreen(x.screenFile);
    ASSERT_EQ(s.width, 1024);
    EXPECT_EQ(page(s, 250, 60), 0xFFFFFFu);
    EXPECT_EQ(page(s, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(run.Quit(), 0) << run.Errors();
}

// Started as the desktop entry starts it, with --in ~/Pixmonger (the ~ not expanded, as
// launchers pass it): the folder is made in the home folder, and the config file that
// Y at the start-up question makes lands there, not where the program was started.
TEST_F(WindowProgram, FromTheDesktopItWorksInPixmongerInTheHomeFolder) {
    if (!fs::exists("/usr/bin/Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    fs::path home = fs::temp_directory_path() / ("pxm_home_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    struct Gone { fs::path p; ~Gone() { fs::remove_all(p); } } gone{home};
    WindowRun run;
    ASSERT_TRUE(run.Start(binary, "desktop", {"--in", "~/Pixmonger"}, {"HOME=" + home.string()}));
    fs::path folder = home / "Pixmonger";
    EXPECT_TRUE(fs::is_directory(folder));
    std::string startConfig = Slurp((run.dir / "PXM3.CFG").string());
    Xdotool(run.x.name, "type y");   // Y to "Would you like to make a new one?"
    std::this_thread::sleep_for(700ms);
    Xdotool(run.x.name, "key Escape");   // ends the title
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(run.Quit(), 0) << run.Errors();
    EXPECT_TRUE(fs::exists(folder / "PXM3.CFG"));
    EXPECT_EQ(Slurp((run.dir / "PXM3.CFG").string()), startConfig);
    EXPECT_FALSE(fs::exists(run.dir / "pxm3.cfg"));
}

// The leftmost page column in lines y0 to y1 that is not white, or -1.
int LeftmostMark(const Screen& s, int y0, int y1) {
    for (int px = 0; px < 320; px++)
        for (int py = y0; py <= y1; py++)
            if (PagePixel(s, px, py) != 0xFFFFFFu) return px;
    return -1;
}

// The screen once it satisfies shows, read every 50 ms for up to 4 s (the last one
// read when it never does), for steps whose time a loaded machine stretches.
template <typename Shows>
Screen ScreenOnce(const std::string& file, Shows shows) {
    Screen s;
    for (int i = 0; i < 80; i++) {
        s = ReadScreen(file);
        if (s.width == 1024 && shows(s)) break;
        std::this_thread::sleep_for(50ms);
    }
    return s;
}

// The pencil is drawn once after a move, so the window sleeps while it waits: the keys
// still wake it, and the status bar's clock still turns every second.
TEST_F(WindowProgram, TheSleepingWindowWakesForKeysAndForTheClock) {
    if (!fs::exists("/usr/bin/Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowRun run;
    ASSERT_TRUE(run.Start(binary, "still", {}, {},
                          "SCREENCOLOR=15\r\nCURSORSTYLE=3\r\nDRAWINGCOLOR=0\r\nSTATUSBAR=1\r\n"));
    VirtualDisplay& x = run.x;
    Xdotool(x.name, "key Escape");   // ends the title
    // The pencil stands above the cursor at (159, 100); the bar lies at the bottom.
    auto bar = [](const Screen& s) {
        std::vector<uint32_t> v;
        for (int py = 186; py < 200; py++)
            for (int px = 0; px < 100; px++) v.push_back(PagePixel(s, px, py));
        return v;
    };
    Screen before = ScreenOnce(x.screenFile, [](const Screen& s) {
        return LeftmostMark(s, 87, 99) >= 150 && PagePixel(s, 20, 20) == 0xFFFFFFu;
    });
    int pencil = LeftmostMark(before, 87, 99);
    ASSERT_GE(pencil, 150);
    Xdotool(x.name, "key --delay 60 Right Right Right Right Right");
    Screen moved = ScreenOnce(x.screenFile, [&](const Screen& s) {
        return LeftmostMark(s, 87, 99) == pencil + 5;
    });
    EXPECT_EQ(LeftmostMark(moved, 87, 99), pencil + 5) << "the pencil followed the keys";
    Screen later = ScreenOnce(x.screenFile, [&](const Screen& s) { return bar(s) != bar(moved); });
    EXPECT_NE(bar(moved), bar(later)) << "the clock turned";
    EXPECT_EQ(LeftmostMark(later, 87, 99), pencil + 5);
    EXPECT_EQ(run.Quit(), 0) << run.Errors();
}

// The help viewer waits without drawing: a key scrolls its text all the same.
TEST_F(WindowProgram, TheHelpViewerScrollsWhileTheWindowSleeps) {
    if (!fs::exists("/usr/bin/Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowRun run;
    ASSERT_TRUE(run.Start(binary, "helpsleep"));
    VirtualDisplay& x = run.x;
    Xdotool(x.name, "key Escape");
    std::this_thread::sleep_for(800ms);
    Xdotool(x.name, "type h");   // the help menu in text mode: no white page left
    ScreenOnce(x.screenFile, [](const Screen& s) { return PagePixel(s, 20, 20) != 0xFFFFFFu; });
    Xdotool(x.name, "type r");   // the text on R
    std::this_thread::sleep_for(1000ms);
    Screen text = ReadScreen(x.screenFile);
    ASSERT_EQ(text.width, 1024);
    Xdotool(x.name, "key Down");
    Screen scrolled =
        ScreenOnce(x.screenFile, [&](const Screen& s) { return s.pixels != text.pixels; });
    EXPECT_NE(text.pixels, scrolled.pixels) << "the text moved up a line";
    Xdotool(x.name, "key Escape");
    std::this_thread::sleep_for(300ms);
    Xdotool(x.name, "key Escape");
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(run.Quit(), 0) << run.Errors();
}

// What the idle passes draw and erase inside every pass shows at random points of it:
// the box cursor flickers through black, white and red, the Selector's box takes a
// new colour at every poll (its right edge, x = 78, dashed).
TEST_F(WindowProgram, TheFlickerOfTheCursorAndOfTheSelectorsBoxStillShows) {
    if (!fs::exists("/usr/bin/Xvfb") || !HasProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    struct Case {
        const char* keys;   // after Esc ends the title
        int x, y0, y1;      // the page pixels looked at
    } cases[] = {
        {"", 159, 100, 100},
        {"type s", 78, 20, 140},
    };
    for (const Case& c : cases) {
        WindowRun run;
        ASSERT_TRUE(run.Start(binary, "flicker"));
        VirtualDisplay& x = run.x;
        Xdotool(x.name, "key Escape");
        ScreenOnce(x.screenFile, [](const Screen& s) { return PagePixel(s, 200, 20) == 0xFFFFFFu; });
        if (*c.keys) Xdotool(x.name, c.keys);
        std::this_thread::sleep_for(500ms);
        std::vector<uint32_t> seen;   // colours other than the page's white
        for (int i = 0; i < 120 && seen.size() < 2; i++) {
            Screen s = ReadScreen(x.screenFile);
            for (int py = c.y0; s.width == 1024 && py <= c.y1; py++) {
                uint32_t colour = PagePixel(s, c.x, py);
                if (colour != 0xFFFFFFu && std::find(seen.begin(), seen.end(), colour) == seen.end())
                    seen.push_back(colour);
            }
            std::this_thread::sleep_for(37ms);
        }
        EXPECT_GE(seen.size(), 2u) << c.keys << ": one colour only";
        if (*c.keys) Xdotool(x.name, "key Escape");   // the Selector ends
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(run.Quit(), 0) << run.Errors();
    }
}

}  // namespace
