// pixmonger-convert never loses a file of the user's: an output that reaches an input
// of the run by another name, a link or a case-blind match, or reaches an output the
// run has already written, is refused; FIFOs and devices are refused at once; links
// are written through; a full disk leaves the old file.
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include "tests/ansi_fixture.h"
#include "tests/convert_support.h"

namespace fs = std::filesystem;

namespace {

class ConvertGuardTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        DrawPairPage();
        picture = BitmapFileOf(0, 0, 20, 9);
        WriteFile("good.pic", picture);
        ASSERT_EQ(RunConvert("good.pic good.png").status, 0);
        png = ReadFile("good.png");
        ASSERT_EQ(RunConvert("good.pic good.ans").status, 0);
        ansi = ReadFile("good.ans");
        for (const char* name : {"good.png", "good.ans", "good.pic"}) fs::remove(name);
    }

    // Every entry of the folder with what it is: bytes of a file, "-> target" of a link.
    std::map<std::string, std::string> Listing() {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(".")) {
            std::string name = e.path().filename();
            if (fs::is_symlink(e.symlink_status())) all[name] = "-> " + fs::read_symlink(e.path()).string();
            else if (fs::is_regular_file(e.symlink_status())) all[name] = ReadFile(name);
            else all[name] = "(not a file)";
        }
        return all;
    }

    std::string picture, png, ansi;   // a Bitmap file and the converter's PNG and ANSI of it
};

TEST_F(ConvertGuardTest, AnOutputThatIsTheInputByAnyNameIsRefused) {
    struct Case { const char* what; const char* in; const char* args; };
    const Case cases[] = {
        {"the same file by a longer name", "photo.png", "photo.png ./photo.png"},
        {"the same file by its full path", "photo.png", "photo.png $PWD/photo.png"},
        {"a name found without regard to case", "photo.png", "photo.png PHOTO.PNG"},
        {"a symbolic link to the input", "photo.png", "photo.png link.png"},
        {"a hard link to the input", "photo.png", "photo.png hard.png"},
        {"--to finding the input case-blind", "P.PNG", "--to png P.PNG"},
        {"a picture file by a longer name", "pic.pic", "pic.pic ./pic.pic"},
    };
    for (const Case& c : cases) {
        for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
        WriteFile(c.in, std::string(c.in).ends_with(".pic") ? picture : png);
        fs::create_symlink(c.in, "link.png");
        fs::create_hard_link(c.in, "hard.png");
        auto before = Listing();
        ConvertRun run = RunConvert(c.args);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.errors, std::string("pixmonger-convert: ") + c.in +
                                  ": would be written over itself\n") << c.what;
        EXPECT_EQ(Listing(), before) << c.what << ": the input is kept as it was";
    }
}

TEST_F(ConvertGuardTest, ABatchWritesOverNoneOfItsOwnOutputsOrInputs) {
    WriteFile("a.pic", picture);
    WriteFile("A.pic", BitmapFileOf(20, 0, 40, 9));
    ConvertRun run = RunConvert("--to ans a.pic A.pic");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "pixmonger-convert: A.pic: A.ans would be written over a.ans, the output of a.pic\n");
    EXPECT_FALSE(fs::exists("A.ans") && !fs::equivalent("A.ans", "a.ans"));
    EXPECT_TRUE(ReadFile("a.ans") == ansi) << "the first output stands";

    // x.pic's output x.png is found as the PNG given as the next input.
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    WriteFile("x.pic", picture);
    WriteFile("x.PNG", png);
    run = RunConvert("--to png x.pic x.PNG");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "pixmonger-convert: x.pic: x.png would be written over x.PNG, an input of this run\n"
              "pixmonger-convert: x.PNG: would be written over itself\n");
    EXPECT_TRUE(ReadFile("x.PNG") == png);
}

// What is no plain file is refused at once, with the message of a file that can not
// be read or written; a link is written through to the file it names.
TEST_F(ConvertGuardTest, FifosDevicesAndLinksAsOutputs) {
    WriteFile("good.pic", picture);
    ASSERT_EQ(mkfifo("fifo.ans", 0644), 0);
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    ASSERT_EQ(mkfifo("fifo.pic", 0644), 0);
    fs::create_symlink("/dev/null", "null.ans");
    fs::create_symlink("made.ans", "dangling.ans");
    fs::create_symlink("loop2.ans", "loop1.ans");
    fs::create_symlink("loop1.ans", "loop2.ans");
    struct Case { const char* args; const char* error; };
    const Case cases[] = {
        {"good.pic fifo.ans", "fifo.ans: can not be written"},
        {"fifo.png x.ans", "fifo.png: can not be read"},
        {"fifo.pic x.ans", "fifo.pic: can not be read"},
        {"good.pic null.ans", "null.ans: can not be written"},
        {"good.pic loop1.ans", "loop1.ans: can not be written"},
    };
    for (const Case& c : cases) {
        auto before = Listing();
        ConvertRun run = RunConvertUnder("timeout 20", c.args);
        EXPECT_EQ(run.status, 1) << c.args << " (124: it hung)";
        EXPECT_EQ(run.errors, std::string("pixmonger-convert: ") + c.error + "\n") << c.args;
        EXPECT_EQ(Listing(), before) << c.args;
    }
    ConvertRun run = RunConvert("good.pic dangling.ans");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("dangling.ans"))) << "a link stays a link";
    EXPECT_TRUE(ReadFile("made.ans") == ansi) << "and the file it names is made";
}

// A disk that takes no more than a few blocks, as a file size limit stands in for it.
TEST_F(ConvertGuardTest, AFullDiskLeavesTheOldFileAndNoTemporary) {
    WriteFile("old.pib", "the old file");
    WriteFile("big.pic", BitmapFileOf(0, 0, 319, 349));
    auto before = Listing();
    // sh counts the limit in blocks of 512 bytes; the write past it fails, and the
    // signal it raises is ignored, so the program sees a full disk.
    ConvertRun run = RunConvertUnder("trap '' XFSZ; ulimit -f 2;", "big.pic old.pib");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "pixmonger-convert: old.pib: could not be written whole (disk full?)\n");
    EXPECT_EQ(Listing(), before);
}

}  // namespace
