// The two converters run on the test machine: the cell geometry, the files they write,
// the tag line, the progress marks, the overwrite question and bad file names.
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include "ansi/ansi_writer.h"
#include "tests/ansi_fixture.h"

namespace {

const std::string E = "\x1b[", kEnd = "\x1b[0m\r\n";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

class ConvertTest : public PageTest {
protected:
    // A fresh editor and no OUT.ANS yet.
    void StartEditor() {
        std::remove("OUT.ANS");
        PageTest::StartEditor();
    }

    // Converts the selection into OUT.ANS and returns the file.
    std::string Convert(bool small, const std::string& extraKeys = "") {
        Keys("OUT.ANS<Enter>" + extraKeys);
        if (small) GlyphateSmall();
        else GlyphateFast();
        return ReadFile("OUT.ANS");
    }
};

TEST_F(ConvertTest, TheWorkedExampleSkipsTheFirstColumnAndRow) {
    for (bool small : {false, true}) {
        StartEditor();
        FillBox(10, 20, 13, 22, 3);   // column 10 and row 20 would show as cyan
        SetPixel(11, 21, 12), SetPixel(11, 22, 1);
        SetPixel(12, 21, 15), SetPixel(12, 22, 15);
        SetPixel(13, 21, 7), SetPixel(13, 22, 15);
        TakeSnapshot();
        auto before = Screen();
        Select(10, 20, 13, 22);
        std::string expected = E + "1;31;44m\xdf" + E + "37;47m\xdb" + (small ? "" : E + "47m") +
                               "\xdc" + kEnd;
        EXPECT_EQ(Convert(small), expected) << (small ? "small" : "fast");
        EXPECT_EQ(PageDifferences(before), 0) << "the progress marks are taken off again";
    }
}

TEST_F(ConvertTest, CellGeometry) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
        std::string file;
    };
    const std::string white = E + "1;37;47m";
    Case cases[] = {
        {"80 apart: 79 cells a line", 0, 0, 80, 2, white + Repeat("\xdb", 79) + kEnd},
        {"100 apart: 79 cells too", 200, 0, 300, 2, white + Repeat("\xdb", 79) + kEnd},
        {"no height: no lines", 0, 0, 50, 0, ""},
        {"no width: empty lines", 0, 0, 0, 5, Repeat(kEnd, 3)},
        {"odd height: the last line takes the row below", 0, 10, 1, 13,
         white + "\xdb" + kEnd + E + "1;37;42m\xdf" + kEnd},
        {"odd height at the bottom: nothing below the screen", 0, 346, 1, 349,
         white + "\xdb" + kEnd + E + "1;37;10m\xdf" + kEnd},
    };
    for (const Case& c : cases) {
        StartEditor();
        FillBox(0, 14, 319, 14, 2);   // the row below the odd-height case
        TakeSnapshot();
        Select(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(Convert(false), c.file) << c.what;
        if (c.right - c.left >= 80) EXPECT_EQ(ed.selRight, c.left + 79) << c.what;
        else EXPECT_EQ(ed.selRight, c.right) << c.what;
    }
}

TEST_F(ConvertTest, TheTagLineFollowsOnlyWiderThan40AndWhenSwitchedOn) {
    struct Case { int width, tagOn, bottom; bool tag; };
    for (Case c : {Case{41, -1, 2, true}, Case{40, -1, 2, false}, Case{79, 0, 2, false},
                   Case{80, -1, 2, true}, Case{60, -1, 0, true}}) {
        for (bool small : {false, true}) {
            StartEditor();
            ed.tagOn = c.tagOn;
            Select(5, 5, 5 + c.width, 5 + c.bottom);
            std::string file = Convert(small);
            int w = c.width >= 80 ? 79 : c.width;
            std::string white = E + (small ? "1;47m" : "1;37;47m");
            std::string lines = c.bottom == 0 ? "" : white + Repeat("\xdb", w) + kEnd;
            EXPECT_EQ(file, lines + (c.tag ? AnsiTagLine(w) : "")) << c.width << " " << small;
        }
    }
}

TEST_F(ConvertTest, ProgressMarksAreXorPixelsOnBothRowsOfEveryCell) {
    StartEditor();
    ed.menuTextColor = 9;
    Select(100, 50, 104, 53);
    undoImage = MakeBuffer(4, 0, 0);   // the page can not be put back: the marks stay
    Convert(false);
    for (int y = 49; y <= 56; y++)
        for (int x = 99; x <= 105; x++) {
            // columns 101-104, rows 51-54: two lines, the second taking row 54 below
            bool marked = x > 100 && x <= 104 && y > 50 && y <= 54;
            EXPECT_EQ(At(x, y), marked ? (15 ^ 9) : 15) << x << "," << y;
        }
}

TEST_F(ConvertTest, AnExistingFileIsKeptUnlessTheAnswerIsY) {
    struct Case { const char* answer; bool replaced; };
    for (Case c : {Case{"n", false}, Case{"<Enter>", false}, Case{"y", true}, Case{"Y", true}}) {
        StartEditor();
        WriteFile("OUT.ANS", "keep me");
        Select(0, 0, 2, 2);
        std::string file = Convert(true, c.answer);
        // small: "1" alone brightens the grey of the line start to white
        EXPECT_EQ(file, c.replaced ? E + "1;47m\xdb\xdb" + kEnd : "keep me") << c.answer;
    }
    StartEditor();
    WriteFile("OUT.ANS", "");   // an empty file is no question
    Select(0, 0, 2, 2);
    EXPECT_EQ(Convert(true), E + "1;47m\xdb\xdb" + kEnd);
}

TEST_F(ConvertTest, ANameThatCanNotBeCreatedShowsBadFileNameAndLeavesThePicture) {
    mkdir("sub", 0755);
    for (const char* name : {"nofolder/OUT.ANS", "sub", ""}) {
        StartEditor();
        PaintPairs(0, 0, 60, 60);
        TakeSnapshot();
        auto before = Screen();
        Select(0, 0, 50, 50);
        Keys(std::string(name) + "<Enter>" + "x");   // x closes the error box
        GlyphateFast();
        EXPECT_EQ(menuLines[1], "Error: Bad File Name " + std::string(9, ' ')) << name;
        EXPECT_EQ(ed.errorCode, 0) << name;
        EXPECT_EQ(PageDifferences(before), 0) << name;
        EXPECT_FALSE(IsOpen(1)) << name;
    }
    struct stat st;
    EXPECT_TRUE(stat("sub", &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_FALSE(HasFile("nofolder"));
}

TEST_F(ConvertTest, WithTheStatusBarOnItsPixelsAreConverted) {
    StartEditor();
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    ed.statusBarOn = -1;
    FillBox(0, 180, 319, 199, 6);   // the bar as the snapshot holds it
    TakeSnapshot();
    ed.cursorX = 0, ed.cursorY = 170;
    Keys("c<Enter><Down*3><Enter>OUT.ANS<Enter>");   // box (0,170)-(78,320): across the bar
    Selector();
    // Text line j = 11 takes rows 181 and 182: brown on brown, blanks.
    std::string file = ReadFile("OUT.ANS");
    size_t at = 0;
    for (int line = 0; line < 5; line++) at = file.find(kEnd, at) + kEnd.size();
    EXPECT_EQ(file.substr(at, file.find(kEnd, at) - at), E + "33;43m" + std::string(78, ' '));
}

TEST_F(ConvertTest, AFullDiskStopsTheConversionWithBadFileName) {
    StartEditor();
    PaintPairs(0, 0, 319, 349);
    TakeSnapshot();
    auto before = Screen();
    Select(0, 0, 79, 349);   // some 100 KB: more than the file buffer holds
    Keys("/dev/full<Enter>x");
    GlyphateSmall();
    EXPECT_EQ(menuLines[1], "Error: Bad File Name " + std::string(9, ' '));
    EXPECT_EQ(PageDifferences(before), 0);
    EXPECT_FALSE(IsOpen(1));
}

TEST_F(ConvertTest, AFullDiskIsCaughtAlsoWhenTheFileFitsTheBuffer) {
    StartEditor();
    PaintPairs(0, 0, 319, 349);
    TakeSnapshot();
    auto before = Screen();
    Select(0, 0, 9, 4);   // a few bytes: they reach the disk only when the file closes
    Keys("/dev/full<Enter>x");
    GlyphateFast();
    EXPECT_EQ(menuLines[1], "Error: Bad File Name " + std::string(9, ' '));
    EXPECT_EQ(PageDifferences(before), 0);
}

}  // namespace
