// The folder a run works in (--in, with ~ for the home folder, made when missing) and
// the data folder found from the program's own place in the build or install tree.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include "platform/work_folder.h"

namespace fs = std::filesystem;

namespace {

// HOME set (or unset) for one test, the old value put back afterwards.
struct HomeAs {
    std::optional<std::string> old;
    explicit HomeAs(const char* home) {
        if (const char* h = std::getenv("HOME")) old = h;
        if (home) setenv("HOME", home, 1);
        else unsetenv("HOME");
    }
    ~HomeAs() {
        if (old) setenv("HOME", old->c_str(), 1);
        else unsetenv("HOME");
    }
};

TEST(WorkFolder, ALeadingTildeIsTheHomeFolder) {
    HomeAs home("/home/ada");
    struct Case { const char* in; const char* out; } cases[] = {
        {"~", "/home/ada"},
        {"~/Pixmonger", "/home/ada/Pixmonger"},
        {"~/a/~/b", "/home/ada/a/~/b"},
        {"~ada/Pixmonger", "~ada/Pixmonger"},   // another user's home is not looked up
        {"pics/~", "pics/~"},
        {"/srv/pics", "/srv/pics"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandHome(c.in), c.out) << c.in;
}

TEST(WorkFolder, WithoutHomeTheTildeIsThePasswordEntrysHome) {
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_dir || !*pw->pw_dir) GTEST_SKIP() << "no password entry";
    std::string expected = pw->pw_dir;
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        HomeAs as(home);
        EXPECT_EQ(ExpandHome("~/Pixmonger"), expected + "/Pixmonger");
    }
}

class WorkFolderOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pixmonger-folder-XXXXXX";
        dir = mkdtemp(pattern);
        oldDir = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }
    std::string dir;
    fs::path oldDir;
};

TEST_F(WorkFolderOnDisk, MissingFoldersAreMadeAndEntered) {
    for (const char* sub : {"/Pixmonger", "/a/b/c", "/a/b/c"}) {   // the last one exists
        std::string error;
        ASSERT_TRUE(EnterWorkFolder(dir + sub, error)) << sub << ": " << error;
        EXPECT_EQ(fs::current_path(), fs::path(dir + sub));
        fs::current_path(oldDir);
    }
    // A relative path is taken from the current directory.
    fs::current_path(dir);
    std::string error;
    ASSERT_TRUE(EnterWorkFolder("x/y", error)) << error;
    EXPECT_EQ(fs::current_path(), fs::path(dir) / "x" / "y");
}

TEST_F(WorkFolderOnDisk, AFileInTheWayIsReportedAndNothingIsEntered) {
    std::ofstream(dir + "/plain") << "not a folder";
    for (const std::string& path : {dir + "/plain", dir + "/plain/sub"}) {
        std::string error;
        EXPECT_FALSE(EnterWorkFolder(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(fs::current_path(), oldDir) << path;
    }
}

// The build tree has data/ beside the programs; an install tree has bin/ and
// share/pixmonger under one prefix, wherever that prefix lies.
TEST_F(WorkFolderOnDisk, TheDataFolderIsBesideTheProgramOrUnderItsPrefix) {
    fs::create_directories(dir + "/build/data");
    fs::create_directories(dir + "/opt/px/bin");
    fs::create_directories(dir + "/opt/px/share/pixmonger");
    struct Case { std::string program, data; } cases[] = {
        {dir + "/build/pixmonger", dir + "/build/data"},
        {dir + "/opt/px/bin/pixmonger-headless", dir + "/opt/px/share/pixmonger"},
        // Neither there: the install tree's place all the same, for the message that
        // names the missing file.
        {dir + "/elsewhere/bin/pixmonger", dir + "/elsewhere/share/pixmonger"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataDirectoryFor(c.program), c.data) << c.program;
}

}  // namespace
