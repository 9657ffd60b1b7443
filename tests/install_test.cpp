// The programs as installed: the tree that cmake --install lays out under a prefix
// (moved afterwards, since nothing in it may depend on where it lies), the manual
// pages against what each program's --help lists, and the Debian package's version
// against the project's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}


std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path BuiltProgram(const std::string& name) {
    return fs::path(HEADLESS_BIN).parent_path() / name;
}

// The options a --help text lists: words that start with - or -- after a blank or an
// opening bracket, such as "--keys", "-h".
std::set<std::string> OptionsIn(const std::string& help) {
    std::set<std::string> found;
    std::regex option(R"((?:^|[\s\[|(,])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

// A manual page's roff source as its reader sees the words: \- a hyphen, the font
// changes gone.
std::string ManText(const std::string& roff) {
    std::string text = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The options a manual page describes: the first word of each item (.TP, then a .B,
// .BI or .BR line) that starts with a hyphen.
std::set<std::string> OptionsDescribedIn(const std::string& roff) {
    std::set<std::string> found;
    std::regex item(R"(\.TP\n\.B[IR]? +\"?(-{1,2}[A-Za-z][A-Za-z0-9-]*))");
    for (auto it = std::sregex_iterator(roff.begin(), roff.end(), item);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

bool ShowsWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        auto part = [](char c) { return std::isalnum((unsigned char)c) || c == '-'; };
        bool before = at > 0 && part(text[at - 1]);
        bool after = at + word.size() < text.size() && part(text[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

TEST(ManualPages, EachShowsTheOptionsItsHelpListsAndNoOthersAndTheHelpNamesIt) {
    for (const char* program : {"pixmonger", "pixmonger-headless", "pixmonger-convert"}) {
        fs::path binary = BuiltProgram(program);
        if (!fs::exists(binary)) {
            ADD_FAILURE() << binary << " is not built";
            continue;
        }
        CommandOutput help = RunCommand(Quoted(binary) + " --help");
        ASSERT_EQ(help.status, 0) << program;
        EXPECT_NE(help.out.find(std::string("man ") + program), std::string::npos)
            << program << " --help does not name its manual page:\n" << help.out;
        std::string page = ManText(Slurp(fs::path(SOURCE_DIR) / "docs/man" /
                                         (std::string(program) + ".1.in")));
        ASSERT_FALSE(page.empty()) << program;
        std::set<std::string> options = OptionsIn(help.out);
        EXPECT_TRUE(options.count("--help")) << program << ": " << help.out;
        for (const std::string& option : options)
            EXPECT_TRUE(ShowsWord(page, option))
                << "docs/man/" << program << ".1.in does not show " << option;
        // and the other way round: what the page describes, --help lists too
        for (const std::string& option : OptionsDescribedIn(page))
            EXPECT_TRUE(options.count(option))
                << program << " --help does not list " << option << ", which its manual page describes";
    }
}

// The first line of debian/changelog: "pixmonger (VERSION-REVISION) DIST; urgency=...".
TEST(Version, TheDebianPackageHasTheProjectsVersion) {
    std::istringstream changelog(Slurp(fs::path(SOURCE_DIR) / "debian/changelog"));
    std::string first;
    std::getline(changelog, first);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first, m, std::regex(R"(^(\S+) \(([^)]+)\) )"))) << first;
    EXPECT_EQ(m[1], "pixmonger");
    std::string version = m[2];
    size_t dash = version.rfind('-');
    ASSERT_NE(dash, std::string::npos) << "a Debian revision after the version: " << version;
    EXPECT_EQ(version.substr(0, dash), PIXMONGER_VERSION) << first;
}

// The desktop entry and the AppStream metadata as the build makes them, through the
// validators the desktop's tools use (skipped where a validator is not installed).
TEST(DesktopFiles, PassTheirValidators) {
    struct Case { const char* tool; std::string command; } cases[] = {
        {"desktop-file-validate",
         "desktop-file-validate '" SOURCE_DIR "/assets/desktop/pixmonger.desktop'"},
        {"appstreamcli", "appstreamcli validate --no-net --no-color '" BUILD_DIR
                         "/invalid.pixmonger.pixmonger.metainfo.xml'"},
    };
    int ran = 0;
    for (const Case& c : cases) {
        if (RunCommand(std::string("command -v ") + c.tool + " >/dev/null").status != 0) continue;
        ran++;
        CommandOutput r = RunCommand(c.command + " 2>&1");
        EXPECT_EQ(r.status, 0) << c.tool << ":\n" << r.out;
    }
    if (ran == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pixmonger-install-XXXXXX";
        base = mkdtemp(pattern);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(base);
    }
    fs::path base;
};

// A headless run of "n" (no to the config question) in a fresh folder: the title on
// the screen dump, which needs PXM3.PIC; the status and the dump.
CommandOutput TitleRun(const fs::path& program, const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "keys.txt") << "n";
    CommandOutput run = RunCommand("cd " + Quoted(folder) + " && timeout 60 " + Quoted(program) +
                     " --keys keys.txt --screen screen.ppm 2>&1");
    run.out += Slurp(folder / "screen.ppm");
    return run;
}

TEST_F(Installed, TheTreeHasEveryFileAndRunsWhereverItIsMoved) {
    fs::path prefix = base / "prefix";
    CommandOutput install = RunCommand(std::string("'" CMAKE_BIN "' --install '" BUILD_DIR "' --prefix ") +
                         Quoted(prefix) + " 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
    const char* const files[] = {
        "bin/pixmonger", "bin/pixmonger-headless", "bin/pixmonger-convert",
        "share/pixmonger/PXM3.PIC", "share/pixmonger/RUV.PIC", "share/pixmonger/PXM3.DOC",
        "share/doc/pixmonger/key-scripts.md",
#ifdef LICENSE_INSTALLED
        "share/doc/pixmonger/LICENSE",
#endif
        "share/man/man1/pixmonger.1", "share/man/man1/pixmonger-headless.1",
        "share/man/man1/pixmonger-convert.1", "share/applications/pixmonger.desktop",
        "share/metainfo/invalid.pixmonger.pixmonger.metainfo.xml",
        "share/icons/hicolor/16x16/apps/pixmonger.png",
        "share/icons/hicolor/32x32/apps/pixmonger.png",
        "share/icons/hicolor/48x48/apps/pixmonger.png",
        "share/icons/hicolor/64x64/apps/pixmonger.png",
        "share/icons/hicolor/128x128/apps/pixmonger.png",
        "share/icons/hicolor/256x256/apps/pixmonger.png",
    };
    for (const char* f : files) EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;

    fs::path moved = base / "elsewhere";
    fs::rename(prefix, moved);
    CommandOutput built = TitleRun(HEADLESS_BIN, base / "built");
    CommandOutput installed = TitleRun(moved / "bin/pixmonger-headless", base / "installed");
    ASSERT_EQ(built.status, 0) << built.out;
    EXPECT_EQ(installed.status, 0) << installed.out.substr(0, 400);
    EXPECT_TRUE(installed.out == built.out) << "the title differs from the build tree's";

    for (const char* program : {"pixmonger", "pixmonger-headless", "pixmonger-convert"}) {
        CommandOutput version = RunCommand(Quoted(moved / "bin" / program) + " --version");
        EXPECT_EQ(version.status, 0) << program;
        EXPECT_EQ(version.out, std::string(program) + " " PIXMONGER_VERSION "\n") << program;
    }
}

}  // namespace
