// A fixture that runs the whole editor in-process in a fresh temporary directory.
#include "tests/support/editor_fixture.h"
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_host.h"

// Each test gets its own directory under /tmp and makes it the process's current directory, so
// files the editor opens by relative name land where WriteFile, ReadFile and HasFile look. Run
// then resets the machine and the editor state and plays a key script in this same process; Pixel
// and Count read the video memory it leaves.
void EditorTest::SetUp() {
    char buf[4096];
    oldDir = getcwd(buf, sizeof buf) ? buf : "/tmp";
    char tmpl[] = "/tmp/pixmonger-test-XXXXXX";
    dir = mkdtemp(tmpl);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    SetDataDirectory(DataDirectoryBesideProgram());   // the title picture of the build
}

void EditorTest::TearDown() {
    // The directory is left before it is deleted; a failed test keeps its files.
    if (chdir(oldDir.c_str()) != 0) return;
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

void EditorTest::WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::string EditorTest::ReadFile(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool EditorTest::HasFile(const std::string& name) {
    return std::filesystem::exists(dir + "/" + name);
}

void EditorTest::WriteConfig(const std::string& extraLines) {
    WriteFile("PXM3.CFG", DefaultConfigText() + extraLines);
}

int EditorTest::Run(const std::string& keys, int tail) {
    StartTestMachine(keys, tail);
    ed = EditorState();   // as in a fresh process
    try {
        return RunPixmonger();
    } catch (const OutOfKeys&) {
        return -1;
    }
}

int EditorTest::Pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= 640 || y >= 350) return -1;
    return TheMachine().vram[y][x];
}

// Both corners count, so (0, 0)-(9, 9) covers 100 pixels. Points off the screen read as -1 and
// match no colour.
int EditorTest::Count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += Pixel(x, y) == colour;
    return n;
}

