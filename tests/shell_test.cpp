// The command shell: a real shell on a pseudo-terminal shown on the text page, keys
// typed into it, EXIT in any case, shells that can not start, and the O command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_host.h"

namespace {

// The environment a test shell runs in: a plain /bin/sh with a fixed prompt and no
// start-up files; the old values come back afterwards.
class ShellEnvironment {
public:
    void Set(const std::string& name, const char* value) {
        if (!saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    void UsePlainShell(const std::string& home, const char* shell = "/bin/sh") {
        Set("SHELL", shell);
        Set("PS1", "$ ");
        Set("PS2", "> ");
        Set("ENV", nullptr);
        Set("BASH_ENV", nullptr);
        Set("HOME", home.c_str());
    }
    void Restore() {
        for (auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        saved.clear();
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

std::vector<std::string> PageLines(int page = 0) {
    std::vector<std::string> lines;
    std::istringstream in(TextPageAsUtf8(page));
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

int CountLines(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l == text;
    return n;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// No child of the test process is left running or unreaped.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pixmonger-shell-XXXXXX";
        dir = mkdtemp(tmpl);
        env.UsePlainShell(dir);
        StartTestMachine("", 2000);
        EnterTextScreen();
        PrintText("Type 'EXIT' to retern", true);
    }
    void TearDown() override {
        env.Restore();
        std::filesystem::remove_all(dir);
    }
    // A shell that is a script: it runs the body and ends.
    void UseScriptShell(const std::string& body) {
        std::string path = dir + "/script-shell";
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
        env.Set("SHELL", path.c_str());
    }
    // The cell that shows the first character of text on the page, or nullptr.
    const TextCell* CellOf(const std::string& text) {
        std::vector<std::string> lines = PageLines();
        for (int r = 0; r < int(lines.size()); r++) {
            size_t c = lines[r].find(text);
            if (c != std::string::npos) return &TheMachine().text[0][r][c];
        }
        return nullptr;
    }
    std::string dir;
    ShellEnvironment env;
};

}  // namespace

TEST_F(ShellTest, OutputShowsBelowTheMessageAndTheCursorFollows) {
    UseScriptShell("echo shell says hi\nprintf 'half a line'\n");
    ASSERT_TRUE(RunShell());
    std::vector<std::string> lines = PageLines();
    EXPECT_EQ(lines[0], "Type 'EXIT' to retern");
    EXPECT_EQ(lines[1], "shell says hi");
    EXPECT_EQ(lines[2], "half a line");
    EXPECT_EQ(TheMachine().cursorRow[0], 2);
    EXPECT_EQ(TheMachine().cursorCol[0], 11);
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ShellTest, TheShellGetsAn80By25Terminal) {
    UseScriptShell("stty size; echo \"$TERM $COLUMNS $LINES\"\n");
    ASSERT_TRUE(RunShell());
    std::vector<std::string> lines = PageLines();
    EXPECT_EQ(lines[1], "25 80");
    EXPECT_EQ(lines[2], "xterm 80 25");
}

TEST_F(ShellTest, LongOutputScrollsTheMessageAway) {
    UseScriptShell("i=1; while [ $i -le 30 ]; do echo line $i; i=$((i+1)); done\n");
    ASSERT_TRUE(RunShell());
    std::vector<std::string> lines = PageLines();
    EXPECT_EQ(lines[0], "line 7");
    EXPECT_EQ(lines[23], "line 30");
    EXPECT_EQ(lines[24], "");
}

TEST_F(ShellTest, ColoursBecomeEgaAttributes) {
    struct Case { const char* sgr; const char* mark; int attr; };
    const Case cases[] = {
        {"", "Plain", 0x07},
        {"31", "Red", 0x04},                // ANSI red is EGA 4
        {"33", "Brown", 0x06},              // ANSI yellow is the EGA brown
        {"1;34", "BoldBlue", 0x09},         // bold brightens
        {"94", "BrightBlue", 0x09},
        {"44", "OnBlue", 0x17},
        {"104", "OnBrightBlue", 0x17},      // eight backgrounds only
        {"7", "Reverse", 0x70},
        {"31;7", "RedReverse", 0x40},
        {"5", "Blink", 0x87},
        {"38;5;226", "Idx226", 0x0E},       // 256 colours: the nearest EGA colour
        {"38;2;0;170;0", "RgbGreen", 0x02},
    };
    std::string body;
    for (const Case& c : cases) body += std::string("printf '\\033[") + c.sgr + "m" + c.mark + "\\033[0m\\n'\n";
    UseScriptShell(body);
    ASSERT_TRUE(RunShell());
    for (const Case& c : cases) {
        const TextCell* cell = CellOf(c.mark);
        ASSERT_NE(cell, nullptr) << c.mark << "\n" << Joined(PageLines());
        EXPECT_EQ(cell->attr, c.attr) << c.mark;
    }
}

TEST_F(ShellTest, CharactersBecomeCp437) {
    // box line, e acute, block, a wide character (a '?' and its blank right half),
    // a character the font lacks
    UseScriptShell("printf '<\\342\\224\\200\\303\\251\\342\\226\\210\\344\\270\\200\\342\\202\\254>\\n'\n");
    ASSERT_TRUE(RunShell());
    const TextCell* cell = CellOf("<");
    ASSERT_NE(cell, nullptr);
    const unsigned char expected[] = {'<', 0xC4, 0x82, 0xDB, '?', ' ', '?', '>'};
    for (int i = 0; i < int(sizeof expected); i++) EXPECT_EQ(cell[i].ch, expected[i]) << i;
}

TEST_F(ShellTest, ShellsThatCanNotStartReportFailure) {
    std::string notExecutable = dir + "/not-executable";
    std::ofstream(notExecutable) << "#!/bin/sh\necho never\n";
    for (std::string shell : {std::string("/nonexistent/shell"), notExecutable, dir}) {
        env.Set("SHELL", shell.c_str());
        std::string before = TextPageAsUtf8(0);
        EXPECT_FALSE(RunShell()) << shell;
        EXPECT_EQ(TextPageAsUtf8(0), before) << shell;
        EXPECT_TRUE(NoChildLeft()) << shell;
    }
}

TEST_F(ShellTest, WithoutShellVariableTheSystemShellRuns) {
    env.Set("SHELL", nullptr);
    AddTestKeys("echo $0<Enter>exit<Enter>");
    ASSERT_TRUE(RunShell());
    EXPECT_EQ(CountLines(PageLines(), "/bin/sh"), 1) << Joined(PageLines());
}

TEST_F(ShellTest, KeysAreTypedBackspaceRubsOut) {
    AddTestKeys("echo abd<Bksp>c<Enter>exit<Enter>");
    ASSERT_TRUE(RunShell());
    std::vector<std::string> lines = PageLines();
    EXPECT_EQ(lines[1], "$ echo abc") << Joined(lines);
    EXPECT_EQ(lines[2], "abc");
    EXPECT_EQ(lines[3], "$ exit");
}

TEST_F(ShellTest, ExitInAnyCaseLeaves) {
    for (const char* exitLine : {"exit", "EXIT", "Exit", "  eXiT  ", "EXITS<Bksp>"}) {
        StartTestMachine(exitLine + std::string("<Enter>"), 200);
        EnterTextScreen();
        ClearTextPage();
        bool ended = false;
        EXPECT_NO_THROW(ended = RunShell()) << exitLine;
        EXPECT_TRUE(ended) << exitLine;
        std::vector<std::string> lines = PageLines();
        EXPECT_EQ(lines[0], "$ exit") << exitLine << "\n" << Joined(lines);
        EXPECT_TRUE(NoChildLeft()) << exitLine;
    }
}

TEST_F(ShellTest, ExitTypedToAProgramReachesTheProgramAsTyped) {
    AddTestKeys("cat<Enter>EXIT<Enter><0x04>exit<Enter>");
    ASSERT_TRUE(RunShell());
    std::vector<std::string> lines = PageLines();
    EXPECT_EQ(CountLines(lines, "EXIT"), 2) << Joined(lines);   // the echo and cat's copy
    EXPECT_EQ(CountLines(lines, "$ exit"), 1) << Joined(lines);
}

TEST_F(ShellTest, EditedLinesAreLeftAlone) {
    // after a cursor key the line is not known, so EXIT goes to the shell as typed
    AddTestKeys("EXIT<Left><Right><Enter>exit<Enter>");
    ASSERT_TRUE(RunShell());
    std::string page = Joined(PageLines());
    EXPECT_NE(page.find("EXIT"), std::string::npos) << page;
    EXPECT_NE(page.find("not found"), std::string::npos) << page;
}

TEST_F(ShellTest, AShellThatEndsReturnsAlthoughAJobKeepsTheTerminal) {
    UseScriptShell("sleep 20 &\necho bye\n");
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunShell());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(PageLines()[1], "bye");
}

TEST_F(ShellTest, RunningOutOfKeysInTheShellEndsIt) {
    StartTestMachine("echo hi<Enter>", 5);
    EXPECT_THROW(RunShell(), OutOfKeys);
    EXPECT_TRUE(NoChildLeft());
    EXPECT_EQ(CountLines(PageLines(), "hi"), 1) << Joined(PageLines());
}

// ---- the O command in the editor ----

class ShellCommandTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        env.UsePlainShell(dir);
        WriteConfig();
    }
    void TearDown() override {
        env.Restore();
        EditorTest::TearDown();
    }
    std::vector<uint8_t> PageArea() {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++) pixels.push_back(uint8_t(Pixel(x, y)));
        return pixels;
    }
    ShellEnvironment env;
};

TEST_F(ShellCommandTest, TheShellRunsOnTheTextScreenAndExitBringsThePageBack) {
    Run("<Esc><Right*5><Down*3>");
    std::vector<uint8_t> drawn = PageArea();

    Run("<Esc><Right*5><Down*3>oecho hello<Enter>");
    std::vector<std::string> lines = PageLines();
    EXPECT_EQ(TheMachine().videoMode, kModeText80);
    EXPECT_EQ(lines[0], "Type 'EXIT' to retern") << Joined(lines);
    EXPECT_EQ(lines[1], "$ echo hello");
    EXPECT_EQ(lines[2], "hello");

    ed.viewTop = 0;
    Run("<Esc><Right*5><Down*3>]Oecho hello<Enter>EXIT<Enter>");
    EXPECT_EQ(TheMachine().videoMode, kModeGraphicsWindow);
    EXPECT_EQ(TheMachine().displayStartY, 15);
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_TRUE(PageArea() == drawn);
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ShellCommandTest, AShellThatCanNotStartShowsTheMemoryError) {
    env.Set("SHELL", "/nonexistent/shell");
    Run("<Esc><Right*5>");
    std::vector<uint8_t> drawn = PageArea();
    Run("<Esc><Right*5>O");
    EXPECT_EQ(TheMachine().videoMode, kModeGraphicsWindow);
    EXPECT_EQ(menuLines[1].substr(0, 23), "Error: Not enuff Memory");
    EXPECT_FALSE(PageArea() == drawn);   // the box is on the page
    Run("<Esc><Right*5>O<Esc>");
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_TRUE(PageArea() == drawn);
}

// ---- end to end through the headless driver ----

class ShellRunTest : public ShellTest {};

TEST_F(ShellRunTest, ARunThatEndsInTheShellDumpsItsScreen) {
    HeadlessRun run = RunHeadless("<Esc>Oecho hello<Enter>", {{"PXM3.CFG", DefaultConfigText()}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("videoMode"), kModeText80);
    std::istringstream text(run.text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 25u) << run.text;
    EXPECT_EQ(lines[0], "Type 'EXIT' to retern");
    EXPECT_EQ(lines[1], "$ echo hello");
    EXPECT_EQ(lines[2], "hello");
    EXPECT_EQ(lines[3], "$");
}

TEST_F(ShellRunTest, AfterExitTheEditorDrawsOnThePageAsBefore) {
    std::map<std::string, std::string> files = {{"PXM3.CFG", DefaultConfigText()}};
    HeadlessRun plain = RunHeadless("<Esc><Right*5><Down*4>", files);
    HeadlessRun shell = RunHeadless("<Esc><Right*5>Oecho hello<Enter>EXIT<Enter><Down*4>", files);
    ASSERT_EQ(shell.exitCode, 0) << shell.output;
    EXPECT_EQ(shell.StateNumber("videoMode"), kModeGraphicsWindow);
    EXPECT_EQ(shell.StateNumber("errorCode"), 0);
    ASSERT_EQ(plain.screen.size(), shell.screen.size());
    int differing = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) differing += plain.Pixel(x, y) != shell.Pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(ShellRunTest, AShellThatNeverStopsPrintingStillEndsTheRun) {
    // yes prints for ever: the shell is never quiet, yet the run ends with the script.
    HeadlessRun run = RunHeadless("<Esc>Oyes<Enter>", {{"PXM3.CFG", DefaultConfigText()}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("videoMode"), kModeText80);
    EXPECT_NE(run.text.find("\ny   "), std::string::npos) << run.text;
}
