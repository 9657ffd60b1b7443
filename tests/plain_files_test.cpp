// The editor reads and writes plain files only: L, Glyphate, the savers and the
// configuration file refuse a FIFO or a device at once, as they refuse a file they can
// not read or write, and never delete one. A device node is made in the test's folder
// (as root only) to stand for /dev/null; a hang would be caught by the alarm.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "tests/ansi_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string Padded(const std::string& line) { return line + std::string(30 - line.size(), ' '); }

enum Kind { kFifo, kDevice, kLinkToDevice };
const char* KindName(Kind k) {
    static const char* const names[] = {"FIFO", "device node", "link to a device"};
    return names[k];
}

class PlainFilesTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        alarm(60);   // a reader or writer that waits on a FIFO fails the test
    }
    void TearDown() override {
        alarm(0);
        PageTest::TearDown();
    }

    // Makes name a thing of that kind; false when this user may not (device nodes).
    bool Make(const std::string& name, Kind kind) {
        std::string path = dir + "/" + name;
        switch (kind) {
        case kFifo: return mkfifo(path.c_str(), 0666) == 0;
        case kDevice: return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case kLinkToDevice:
            if (!Make("NODE", kDevice)) return false;
            fs::create_symlink("NODE", path);
            return true;
        }
        return false;
    }

    // It is still there as it was made.
    bool Still(const std::string& name, Kind kind) {
        struct stat st;
        if (lstat((dir + "/" + name).c_str(), &st) != 0) return false;
        if (kind == kFifo) return S_ISFIFO(st.st_mode);
        if (kind == kDevice) return S_ISCHR(st.st_mode);
        return S_ISLNK(st.st_mode) && Still("NODE", kDevice);
    }
};

TEST_F(PlainFilesTest, LoadRefusesAFifoOrADeviceAndDeletesNeither) {
    for (Kind k : {kFifo, kDevice, kLinkToDevice}) {
        StartEditor();
        fs::remove_all(dir + "/THING.PIC");
        fs::remove_all(dir + "/NODE");
        if (!Make("THING.PIC", k)) {
            ASSERT_NE(k, kFifo) << "mkfifo failed";
            continue;   // device nodes need root
        }
        auto before = Screen();
        Keys("thing.pic<Enter>x");
        LoadPicture();
        EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << KindName(k);
        EXPECT_TRUE(Still("THING.PIC", k)) << KindName(k);
        EXPECT_EQ(PageDifferences(before), 0) << KindName(k);
        EXPECT_FALSE(IsOpen(1)) << KindName(k);
    }
}

TEST_F(PlainFilesTest, GlyphateAndTheSaversRefuseAFifoOrADevice) {
    struct Writer { const char* what; void (*write)(); };
    const Writer writers[] = {
        {"Glyphate", GlyphateFast}, {"Glyphate small", GlyphateSmall},
        {"Bitmap", SaveBitmap}, {"Bitplane", SaveBitplane},
    };
    for (const Writer& w : writers) {
        for (Kind k : {kFifo, kDevice}) {
            StartEditor();
            PaintPairs(0, 0, 319, 349);
            TakeSnapshot();
            auto before = Screen();
            fs::remove_all(dir + "/THING.OUT");
            if (!Make("THING.OUT", k)) {
                ASSERT_NE(k, kFifo) << "mkfifo failed";
                continue;   // device nodes need root
            }
            Select(10, 10, 49, 29);
            Keys("THING.OUT<Enter>yx");
            w.write();
            std::string where = std::string(w.what) + ", " + KindName(k);
            EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << where;
            EXPECT_TRUE(Still("THING.OUT", k)) << where;
            EXPECT_EQ(PageDifferences(before), 0) << where;
        }
    }
}

// An empty PXM3.CFG that is a FIFO or a device is no file of the program's: the
// question is asked, the thing stays, and a Y that can not replace it is reported.
TEST_F(PlainFilesTest, AConfigFileThatIsNoPlainFileIsAskedForAndKept) {
    for (Kind k : {kFifo, kDevice, kLinkToDevice}) {
        for (const char* key : {"", "n", "y"}) {
            std::string where = std::string(KindName(k)) + ", keys \"" + key + "\"";
            fs::remove_all(dir + "/PXM3.CFG");
            fs::remove_all(dir + "/NODE");
            if (!Make("PXM3.CFG", k)) {
                ASSERT_NE(k, kFifo) << "mkfifo failed";
                continue;   // device nodes need root
            }
            menuLines[1].clear();
            Run(key);
            if (*key == 0) {   // the run ends at the question
                EXPECT_EQ(TextPageAsUtf8(TheMachine().shownPage).substr(11 * 81 + 4, 40),
                          "Your Config File PXM3.CFG was not found.") << where;
            }
            if (*key == 'y') {
                EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << where;
            }
            EXPECT_TRUE(Still("PXM3.CFG", k)) << where;
        }
    }
}

}  // namespace
