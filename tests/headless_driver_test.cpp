// pixmonger-headless end to end: its options, the key script errors, the formats of
// its dumps, the clock it runs on and the end of a run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "tests/support/headless_run.h"

namespace {

const char* const kStatusBarOn = "STATUSBAR=1\r\n";

TEST(HeadlessDriver, StateHasEveryFieldAsJson) {
    HeadlessRun run = RunHeadless("n<Esc>");   // no PXM3.CFG: N to the question, Esc ends the title
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const char* numbers[] = {
        "cursorX", "cursorY", "drawColor", "pageColor", "menuTextColor", "menuBackColor",
        "menuLineHeight", "cursorStyle", "cursorWidth", "cursorHeight", "jumpX", "jumpY",
        "nonDrawMode", "quitRequested", "viewTop", "pageRight", "pageBottom", "statusBarOn",
        "statusBarY", "tagOn", "fillColor", "borderColor", "fillRule", "textForeColor",
        "textBackColor", "textLetterGap", "textFontHeight", "textDrawMode", "selLeft",
        "selRight", "selTop", "selBottom", "copyWidth", "copyHeight", "foolOn", "foolX",
        "foolFrame", "foolSpeed", "errorCode", "pageImageBytes", "videoMode",
        "displayStartX", "displayStartY"};
    for (const char* field : numbers)
        EXPECT_NE(run.StateNumber(field), LONG_MIN) << field << " missing in " << run.state;
    EXPECT_NE(run.state.find("\"clockText\": \""), std::string::npos);
    EXPECT_NE(run.state.find("\"fillPattern\": \"\""), std::string::npos);
    EXPECT_EQ(run.state.front(), '{');
    EXPECT_EQ(run.state.substr(run.state.size() - 2), "}\n");
    // The start-up values with no configuration file.
    EXPECT_EQ(run.StateNumber("cursorX"), 159);
    EXPECT_EQ(run.StateNumber("cursorY"), 100);
    EXPECT_EQ(run.StateNumber("pageImageBytes"), 56006);
    EXPECT_EQ(run.StateNumber("tagOn"), 0);
    EXPECT_EQ(run.StateNumber("videoMode"), 13);
    EXPECT_EQ(run.StateNumber("displayStartY"), 0);
    EXPECT_FALSE(run.HasFile("PXM3.CFG"));
}

TEST(HeadlessDriver, DumpsAreP6InTheEgaPaletteAndTextInUtf8) {
    HeadlessRun run = RunHeadless("n<Esc>");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string screen = run.ReadFile("../screen.ppm");
    EXPECT_EQ(screen.substr(0, 15), "P6\n640 350\n255\n");
    EXPECT_EQ(screen.size(), 15u + 640 * 350 * 3);
    ASSERT_EQ(run.screen.size(), 640u * 350);
    EXPECT_EQ(std::count(run.screen.begin(), run.screen.end(), 255), 0);
    EXPECT_EQ(run.Pixel(0, 0), 15);     // the empty page in pageColor
    EXPECT_EQ(run.Pixel(319, 349), 15);
    EXPECT_EQ(run.Pixel(320, 0), 0);    // the hidden columns are black
    EXPECT_EQ(run.Pixel(640, 0), -1);
    // The display shows the 320 x 200 window from line viewTop.
    EXPECT_EQ(run.windowWidth, 320);
    EXPECT_EQ(run.windowHeight, 200);
    ASSERT_EQ(run.window.size(), 320u * 200);
    EXPECT_EQ(run.window[0], 15);
    // The text page: 25 lines of 80 characters; the question of the start-up is on it.
    EXPECT_EQ(std::count(run.text.begin(), run.text.end(), '\n'), 25);
    EXPECT_NE(run.text.find("    Your Config File PXM3.CFG was not found."), std::string::npos);
    EXPECT_EQ(run.text.substr(0, 81), std::string(80, ' ') + "\n");
}

TEST(HeadlessDriver, WithoutKeysTheRunEndsAtTheQuestion) {
    HeadlessRun run = RunHeadless("");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.text.find("Would you like to make a new one? (Y/N)"), std::string::npos);
    EXPECT_EQ(run.StateNumber("videoMode"), 3);
}

TEST(HeadlessDriver, TheProgramMayEndBeforeTheScript) {
    HeadlessRun run = RunHeadless("n<Esc>qy<Right*20>zzz");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("quitRequested"), -1);
    EXPECT_EQ(run.StateNumber("videoMode"), 2);   // the exit screen's text mode
    EXPECT_EQ(run.StateNumber("cursorX"), 159);   // the arrows were never read
    EXPECT_EQ(run.windowWidth, 640);              // text shown with the 8 x 16 font
    EXPECT_EQ(run.windowHeight, 400);
}

TEST(HeadlessDriver, UnknownTokensStopTheRunWithTheirLine) {
    HeadlessRun run = RunHeadless("n<Right*3>\nab<Bogus*2>c");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("<Bogus*2>"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
    EXPECT_TRUE(run.state.empty());   // the editor never ran
}

TEST(HeadlessDriver, BadOptionsAreRefused) {
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {
        {"--frobnicate 1", "--frobnicate"},
        {"--time 25:00:00", "25:00:00"},
        {"--time 12:00", "12:00"},
        {"--tail -1", "-1"},
        {"--tail lots", "lots"},
        {"--state", "--state"},
        {"--keys /tmp", "/tmp"},
        {"--keys /nonexistent/keys.txt", "/nonexistent/keys.txt"},
        {"keys.txt", "keys.txt"},
        {"--in", "--in"},
        {"--in=", "--in"},
    };
    for (const Case& c : cases) {
        HeadlessRun run = RunHeadless("n", {}, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.args << ": " << run.output;
    }
}

// Runs the driver with the arguments as they stand in a fresh folder; stdout only, or
// stdout and stderr together; with input, that text is piped into its standard input.
struct Plain { int status; std::string out; };
Plain RunPlain(const std::string& args, bool withErrors, const std::string* input = nullptr) {
    char pattern[] = "/tmp/pixmonger-plain-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string pipe;
    if (input) {
        std::FILE* f = std::fopen((dir + "/input.txt").c_str(), "wb");
        std::fwrite(input->data(), 1, input->size(), f);
        std::fclose(f);
        pipe = "cat input.txt | ";
    }
    std::string command = "cd '" + dir + "' && " + pipe + "timeout -k 5 60 '" HEADLESS_BIN "' " +
                          args + (withErrors ? " 2>&1" : " 2>/dev/null");
    CommandOutput ran = RunCommand(command);
    Plain r{ran.status, ran.out};
    std::filesystem::remove_all(dir);
    return r;
}

// A script longer than the pieces the driver reads at a time: moves that cancel out,
// then the keys given.
std::string LongScript(const std::string& start, const std::string& end) {
    std::string s = start;
    for (int i = 0; i < 8000; i++) s += i % 40 == 39 ? "<Right><Left>\n" : "<Right><Left>";
    return s + end;
}

TEST(HeadlessDriver, AFaultAtTheEndOfALongScriptStopsItBeforeAnyKeyIsPlayed) {
    // Y to the start-up question would write PXM3.CFG: it must not have been typed.
    std::string script = LongScript("y", "<Right*2>\n<Rihgt>");
    int lastLine = int(std::count(script.begin(), script.end(), '\n')) + 1;
    std::string named = "unknown token <Rihgt> on line " + std::to_string(lastLine);
    HeadlessRun run = RunHeadless(script);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(named), std::string::npos) << run.output;
    EXPECT_TRUE(run.state.empty());
    EXPECT_FALSE(run.HasFile("PXM3.CFG"));
    Plain piped = RunPlain("--keys /dev/stdin --state state.json", true, &script);
    EXPECT_EQ(piped.status, 2);
    EXPECT_NE(piped.out.find(named), std::string::npos) << piped.out;
}

TEST(HeadlessDriver, AScriptFromAPipePlaysAsFromAFile) {
    std::string script = LongScript("n<Esc>", "<Right*3>+<Down*2>");
    HeadlessRun file = RunHeadless(script);
    ASSERT_EQ(file.exitCode, 0) << file.output;
    EXPECT_EQ(file.StateNumber("cursorX"), 162);
    EXPECT_EQ(file.StateNumber("cursorY"), 102);
    Plain piped = RunPlain("--keys /dev/stdin --state -", false, &script);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, file.state);
}

TEST(HeadlessDriver, HelpVersionAndNoArgumentsTellHowToRunIt) {
    struct Case { const char* args; int status; const char* says; } cases[] = {
        {"", 2, "usage: pixmonger-headless"},
        {"-h", 0, "usage: pixmonger-headless"},
        {"--help", 0, "--keys FILE"},
        {"--help", 0, "docs/key-scripts.md"},
        {"--version", 0, "pixmonger-headless " PIXMONGER_VERSION "\n"},
        {"--help", 0, "man pixmonger-headless"},
    };
    for (const Case& c : cases) {
        Plain r = RunPlain(c.args, true);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
        EXPECT_EQ(r.out.find("needs a value"), std::string::npos) << c.args;
    }
}

TEST(HeadlessDriver, DumpsNamedDashGoToStandardOutput) {
    Plain r = RunPlain("--text - --state -", false);
    EXPECT_EQ(r.status, 0);
    size_t question = r.out.find("Your Config File PXM3.CFG was not found.");
    size_t state = r.out.find("{\n  \"cursorX\": 159,");
    EXPECT_NE(question, std::string::npos) << r.out;
    EXPECT_NE(state, std::string::npos) << r.out;
    EXPECT_LT(question, state) << "the text page, then the state";
}

// --in DIR: the editor reads and writes its files there, the folder made when missing,
// while the script and the dumps are still named from where the driver started.
TEST(HeadlessDriver, InRunsTheEditorInAnotherFolder) {
    struct Case { const char* args; const char* folder; } cases[] = {
        {"--in work", "work"},
        {"--in=work/a/b", "work/a/b"},
    };
    for (const Case& c : cases) {
        // Y at the missing-file question makes the config file in the folder.
        HeadlessRun made = RunHeadless("y<Esc>", {}, c.args);
        ASSERT_EQ(made.exitCode, 0) << c.args << ": " << made.output;
        EXPECT_EQ(made.StateNumber("cursorX"), 159) << "the dumps came back";
        EXPECT_EQ(made.ReadFile(std::string(c.folder) + "/PXM3.CFG"), DefaultConfigText())
            << c.args;
        EXPECT_FALSE(made.HasFile("PXM3.CFG")) << c.args;
    }
    // A config file in the folder is the one read.
    HeadlessRun read = RunHeadless("<Esc>", {{"work/PXM3.CFG", kStatusBarOn}}, "--in work");
    ASSERT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.StateNumber("statusBarOn"), -1);
}

TEST(HeadlessDriver, AnInFolderThatCanNotBeMadeIsAUsageError) {
    HeadlessRun run = RunHeadless("n", {{"plain", "a file"}}, "--in plain/sub");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("plain/sub"), std::string::npos) << run.output;
    EXPECT_TRUE(run.state.empty()) << "the editor never ran";
}

TEST(HeadlessDriver, TheClockStartsAtTimeAndMovesAMillisecondAPoll) {
    // The status bar shows the clock: at 23:59:59 it still reads so after the title's
    // first frame and the default tail of one poll; 1500 empty polls take it past midnight.
    HeadlessRun first = RunHeadless("<Esc>", {{"PXM3.CFG", kStatusBarOn}}, "--time 23:59:59");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.StateNumber("statusBarOn"), -1);
    EXPECT_EQ(first.StateString("clockText"), "23:59:59");
    HeadlessRun later =
        RunHeadless("<Esc>", {{"PXM3.CFG", kStatusBarOn}}, "--time 23:59:59 --tail 1500");
    EXPECT_EQ(later.StateString("clockText"), "00:00:00");
    HeadlessRun idle = RunHeadless("<Esc><idle 1500>", {{"PXM3.CFG", kStatusBarOn}},
                                   "--time=23:59:59");
    EXPECT_EQ(idle.StateString("clockText"), "00:00:00");
}

TEST(HeadlessDriver, RunsAreRepeatable) {
    HeadlessRun a = RunHeadless("n<Esc><Right*5>+<Down*3>", {}, "--time 07:08:09");
    HeadlessRun b = RunHeadless("n<Esc><Right*5>+<Down*3>", {}, "--time 07:08:09");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.screen, b.screen);
    EXPECT_EQ(a.StateNumber("cursorX"), 164);
    EXPECT_EQ(a.StateNumber("cursorY"), 103);
    EXPECT_EQ(a.StateNumber("drawColor"), 1);
}

TEST(HeadlessDriver, FillPatternIsLowerCaseHex) {
    // Pattern editor: one row, colour 15 painted into columns 1 and 3: 0xA0 in all planes.
    HeadlessRun run =
        RunHeadless("n<Esc>f<Down*3><Enter>1<Enter>c<Right*3><Down*3><Enter><Enter><Right*2><Enter><Esc>",
                    {}, "--tail 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateString("fillPattern"), "a0a0a0a0");
}

TEST(HeadlessDriver, UnwritableDumpsAreReported) {
    HeadlessRun run = RunHeadless("n", {}, "--text /nonexistent/folder/t.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("/nonexistent/folder/t.txt"), std::string::npos);
}

TEST(HeadlessRunSupport, DefaultConfigHasItsCommentsInColumn33) {
    std::string cfg = DefaultConfigText();
    EXPECT_EQ(cfg.substr(0, 4), "\r\n' ");
    EXPECT_EQ(std::count(cfg.begin(), cfg.end(), '\n'), 16);
    EXPECT_EQ(std::count(cfg.begin(), cfg.end(), '\r'), 16);
    size_t at = 0;
    int keys = 0;
    while (at < cfg.size()) {
        size_t end = cfg.find("\r\n", at);
        std::string line = cfg.substr(at, end - at);
        if (line.find('=') != std::string::npos) {
            keys++;
            EXPECT_EQ(line.find('\''), 32u) << line;
        }
        at = end + 2;
    }
    EXPECT_EQ(keys, 9);
}

}  // namespace
