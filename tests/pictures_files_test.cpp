// Bitmap and Bitplane files saved from a selection and loaded back by L, byte for byte
// and pixel for pixel, with the error boxes of bad names, memory and wrong files; and
// the backup file of the undo snapshot.
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include "tests/ansi_fixture.h"

namespace {

// The offset of the first byte where two files differ, -1 when they are equal.
long FirstDifference(const std::string& a, const std::string& b) {
    // The loop ends with the shorter file. If that one is only the beginning of the other, its
    // length is the answer: "abc" against "abcd" gives 3.
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i]) return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

// The menu lines are compared at their full width of 30. The text must not be longer than that, or
// the unsigned count of blanks would wrap round.
std::string Padded(const std::string& line) { return line + std::string(30 - line.size(), ' '); }

// Gives the tests a common course: paint a page and select a region, save it as PIC.X, blank the
// page, load the file and compare pixels. The pictures have colour pairs so that a shifted or
// mixed-up plane shows.
class PictureTest : public PageTest {
protected:
    // A page of colour pairs, snapshot taken, the region selected.
    void PaintedPage(int left, int top, int right, int bottom) {
        StartEditor();
        PaintPairs(0, 0, 319, 349);
        // The snapshot follows the painting, so undoImage holds the colour pairs and not the empty
        // page of the start.
        TakeSnapshot();
        Select(left, top, right, bottom);
    }

    // The keys must name PIC.X, since that is the file read back, and must go on with an answer
    // when it already exists. If the save is refused, the old contents are returned.
    std::string Save(bool planes, const std::string& keys) {
        Keys(keys);
        if (planes) SaveBitplane();
        else SaveBitmap();
        return ReadFile("PIC.X");
    }

    // An empty white page to load onto.
    void BlankPage() {
        // Clears the hidden columns from 320 on as well, since a picture loaded near the right
        // edge reaches into them.
        FillBox(0, 0, 639, 349, 15);
        TakeSnapshot();
    }

    // The pixels of a rectangle, row by row.
    static std::string Pixels(int x1, int y1, int x2, int y2) {
        // One character for each pixel, with both corners included: (0, 0)-(70, 70) gives 71 x 71
        // = 5041.
        std::string s;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) s += char(At(x, y));
        return s;
    }
};

TEST_F(PictureTest, SavedFilesAreTheImageAndZeroFillerByteForByte) {
    struct Case { int left, top, right, bottom; };
    // The widths are 1, 10, 9, 48 and 320, so rows end both within a byte and at its edge, and
    // some regions start off a byte boundary. One region touches the bottom line and the last is
    // the whole page.
    for (Case c : {Case{5, 5, 5, 5}, Case{0, 0, 9, 3}, Case{300, 340, 308, 349},
                   Case{3, 7, 50, 41}, Case{0, 0, 319, 349}}) {
        for (bool planes : {false, true}) {
            PaintedPage(c.left, c.top, c.right, c.bottom);
            // An existing file would bring up the question whether to replace it, and the script
            // has no answer for that.
            std::remove("PIC.X");
            std::string expected = planes ? BitplaneFileOf(c.left, c.top, c.right, c.bottom)
                                          : BitmapFileOf(c.left, c.top, c.right, c.bottom);
            std::string file = Save(planes, "PIC.X<Enter>");
            EXPECT_EQ(FirstDifference(WithoutPlace(file), WithoutPlace(expected)), -1)
                << c.left << "," << c.top << " " << (planes ? "planes" : "bitmap");
            // The file is 7 bytes of header, the image and 11 bytes of filler. For one pixel the
            // image takes 10, which makes 28 in all.
            long data = PlaneImageSize(15, c.left, c.top, c.right, c.bottom) + 11;
            EXPECT_EQ(long(file.size()), 7 + data);
            EXPECT_EQ(workImage.lastElement, 0) << "workImage is given back";
        }
    }
}

TEST_F(PictureTest, OnePixelFilesAndTheLastByteMasks) {
    PaintedPage(5, 5, 5, 5);
    std::string bitmap = Save(false, "PIC.X<Enter>");
    ASSERT_EQ(bitmap.size(), 28u);
    EXPECT_EQ(uint8_t(bitmap[0]), 0xFD);
    // Bytes 5 and 6 state the length of the data, low byte first: 21 + 0 x 256, the 28 bytes
    // without the header.
    EXPECT_EQ(bitmap[5], 21);
    EXPECT_EQ(bitmap[6], 0);
    // The bitmap was saved under the same name just before, so y answers the question about
    // replacing it.
    std::string planes = Save(true, "PIC.X<Enter>y");
    ASSERT_EQ(planes.size(), 28u);
    EXPECT_EQ(uint8_t(planes[7 + 4]), 0x80);
    EXPECT_EQ(uint8_t(planes[7 + 5]), 0x0F);
    struct Case { int width, mask; };
    // The mask marks the pixels used in the last byte of a row, from the left. Width 10 takes two
    // bytes with 2 pixels in the second, so 0xC0; width 3 gives 0xE0; widths 8 and 16 fill their
    // last byte, so 0xFF.
    for (Case c : {Case{10, 0xC0}, Case{9, 0x80}, Case{8, 0xFF}, Case{16, 0xFF}, Case{3, 0xE0}}) {
        PaintedPage(20, 20, 19 + c.width, 22);
        std::remove("PIC.X");
        std::string f = Save(true, "PIC.X<Enter>");
        EXPECT_EQ(uint8_t(f[7 + 4]), c.mask) << c.width;
        EXPECT_EQ(f[7 + 2], (c.width + 7) / 8) << c.width;
    }
}

TEST_F(PictureTest, SavingHidesTheStatusBar) {
    PaintedPage(0, 170, 40, 210);
    // The background of the bar and the expected file are both taken before the bar is painted.
    // The bar then stands in the page and in the snapshot, so the file can match only if the save
    // puts statusBarBackground back.
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    std::string under = BitmapFileOf(0, 170, 40, 210);
    ed.statusBarOn = -1;
    FillBox(0, 180, 319, 199, 6);   // the bar over the strip
    TakeSnapshot();
    EXPECT_EQ(FirstDifference(WithoutPlace(Save(false, "PIC.X<Enter>")), WithoutPlace(under)), -1);
}

TEST_F(PictureTest, RegionsComeBackAtTheTopLeftAndAtTheCursor) {
    struct Case { bool planes; const char* item; bool atCursor; };
    // The menu lists Bitmap and Bitplane at the top left, then the same two at the cursor, so the
    // number of Downs chooses both the format and the place.
    for (Case c : {Case{false, "<Enter>", false}, Case{true, "<Down><Enter>", false},
                   Case{false, "<Down*2><Enter>", true}, Case{true, "<Down*3><Enter>", true}}) {
        PaintedPage(20, 30, 90, 100);
        std::string source = Pixels(20, 30, 90, 100);
        std::remove("PIC.X");
        Save(c.planes, "PIC.X<Enter>");
        BlankPage();
        ed.cursorX = 200, ed.cursorY = 250;
        ed.errorCode = 8;   // a silent error left over is cleared by the load
        Keys(std::string("PIC.X<Enter>") + c.item);
        LoadPicture();
        int x = c.atCursor ? 200 : 0, y = c.atCursor ? 250 : 0;
        EXPECT_EQ(Pixels(x, y, x + 70, y + 70), source) << c.item;
        EXPECT_EQ(ed.errorCode, 0);
        // At the cursor this is the first pixel of the picture; for a load at the top left, which
        // ends at (70, 70), it is still the white page.
        EXPECT_EQ(ed.drawColor, At(200, 250)) << "the colour under the cursor";
        EXPECT_EQ(workImage.lastElement, 0);
        EXPECT_FALSE(IsOpen(1));
    }
}

TEST_F(PictureTest, AfterALoadThePencilAndTheStatusBarAreTakenAgain) {
    PaintedPage(0, 170, 100, 210);
    Save(false, "PIC.X<Enter>");
    BlankPage();
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    ed.statusBarOn = -1;
    ed.cursorStyle = 3;
    // Both words are planted with the opposite of what a redrawn pencil leaves there, so values
    // merely kept from before cannot pass.
    PokeWord(cursorImages, 898, -1);
    PokeWord(cursorImages, 899, 0);
    Keys("PIC.X<Enter><Enter>");
    LoadPicture();   // the picture at (0, 0): lines 0-40, so the strip 180-199 is white
    EXPECT_EQ(PeekWord(cursorImages, 899), -1) << "the pencil is drawn again";
    EXPECT_EQ(PeekWord(cursorImages, 898), 0) << "over a background taken afresh";
    ImageBuffer strip = MakeBuffer(4, 1, 805);
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, strip, 1);
    EXPECT_TRUE(strip.bytes == statusBarBackground.bytes);
    Keys("PIC.X<Enter><Down*2><Enter>");
    ed.cursorX = 0, ed.cursorY = 150;   // now the strip is part of the picture
    LoadPicture();
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, strip, 1);
    EXPECT_TRUE(strip.bytes == statusBarBackground.bytes);
    // Makes sure that the strip was not all white, or the comparison before it would prove nothing
    // about a fresh capture.
    EXPECT_NE(Pixels(0, 180, 100, 199), std::string(101 * 20, char(15)));
}

TEST_F(PictureTest, ABitmapAtTheCursorMayReachIntoTheHiddenColumnsButNotOffTheScreen) {
    PaintedPage(0, 0, 70, 70);
    std::string source = Pixels(0, 0, 70, 70);
    Save(false, "PIC.X<Enter>");
    BlankPage();
    // The 71 columns from 300 end at 370, beyond the visible 319 but within the 640 of the screen.
    ed.cursorX = 300, ed.cursorY = 10;
    Keys("PIC.X<Enter><Down*2><Enter>");
    LoadPicture();
    EXPECT_EQ(Pixels(300, 10, 370, 80), source);

    BlankPage();
    auto before = Screen();
    ed.cursorX = 10, ed.cursorY = 300;   // 71 lines from 300 pass line 349
    Keys("PIC.X<Enter><Down*2><Enter>x");
    LoadPicture();
    EXPECT_EQ(menuLines[1], Padded("Error: Loading wrong file"));
    EXPECT_EQ(menuLines[2], Padded("format or loading too close"));
    EXPECT_EQ(menuLines[3], Padded("to screen boundry."));
    EXPECT_EQ(PageDifferences(before), 0);
}

TEST_F(PictureTest, ABitplaneFileLoadedAsBitmapIsNotThePicture) {
    PaintedPage(20, 30, 90, 100);
    std::string source = Pixels(20, 30, 90, 100);
    Save(true, "PIC.X<Enter>");
    BlankPage();
    // Its rows and bytes-per-row words read as a 71 x 9 Bitmap: drawn, and wrong.
    Keys("PIC.X<Enter><Enter>");
    LoadPicture();
    EXPECT_NE(Pixels(0, 0, 70, 70), source);
    EXPECT_TRUE(Pixels(0, 9, 70, 70) == std::string(71 * 62, char(15)));
}

// A missing name leaves no file behind; an empty file of the user's stays as it was.
TEST_F(PictureTest, AMissingOrEmptyFileIsNotFoundAndOnlyTheLoadsOwnFileGoes) {
    for (bool existsEmpty : {false, true}) {
        StartEditor();
        if (existsEmpty) WriteFile("NOPE.PIC", "");
        auto before = Screen();
        // The x closes the error box; without it the load would wait for a key that the script
        // does not have.
        Keys("NOPE.PIC<Enter>x");
        LoadPicture();
        EXPECT_EQ(menuLines[1], Padded("Error: NOPE.PIC Not found"));
        EXPECT_EQ(HasFile("NOPE.PIC"), existsEmpty);
        EXPECT_EQ(PageDifferences(before), 0);
        EXPECT_FALSE(IsOpen(1));
    }
}

TEST_F(PictureTest, TrailingBlanksOfTheNameAreDroppedWhenLoading) {
    PaintedPage(0, 0, 10, 10);
    std::string source = Pixels(0, 0, 10, 10);
    Save(false, "PIC.X<Enter>");
    BlankPage();
    // The first Enter ends the name with its blanks, the second takes the first menu item.
    Keys("PIC.X   <Enter><Enter>");
    LoadPicture();
    EXPECT_EQ(Pixels(0, 0, 10, 10), source);
    EXPECT_FALSE(HasFile("PIC.X   "));
}

TEST_F(PictureTest, BadNamesGiveBadFileNameOnSaveAndLoad) {
    mkdir("sub", 0755);
    // Three ways for a name to fail: a folder that does not exist, a name that is itself a folder,
    // and no name at all.
    for (const char* name : {"nofolder/PIC.X", "sub", ""}) {
        for (int what = 0; what < 3; what++) {
            PaintedPage(0, 0, 30, 30);
            auto before = Screen();
            Keys(std::string(name) + "<Enter>x");
            if (what == 0) SaveBitmap();
            else if (what == 1) SaveBitplane();
            else LoadPicture();
            EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << name << " " << what;
            EXPECT_EQ(PageDifferences(before), 0) << name << " " << what;
            EXPECT_EQ(ed.errorCode, 0);
        }
    }
    EXPECT_FALSE(HasFile("nofolder"));
}

TEST_F(PictureTest, AnExistingFileIsKeptUnlessTheAnswerIsY) {
    // Only y in either case replaces the file; x stands for any other key, which counts as a no.
    for (const char* answer : {"n", "x", "y", "Y"}) {
        PaintedPage(0, 0, 4, 4);
        WriteFile("PIC.X", "keep me");
        std::string file = Save(false, std::string("PIC.X<Enter>") + answer);
        bool replaced = answer[0] == 'y' || answer[0] == 'Y';
        EXPECT_EQ(file == "keep me", !replaced) << answer;
    }
}

TEST_F(PictureTest, NoMemoryGivesNotEnuffMemory) {
    PaintedPage(0, 0, 30, 30);
    auto before = Screen();
    // The save needs its buffer before it asks for a name, so the single key is left for the error
    // box. A load asks for the name first, which is why its script below begins with one.
    FailNextResizes(1);
    Keys("x");   // no name is asked
    SaveBitmap();
    EXPECT_EQ(menuLines[1], Padded("Error: Not enuff Memory"));
    EXPECT_EQ(PageDifferences(before), 0);

    Save(true, "PIC.X<Enter>");
    // Set after the save, whose own resize would otherwise use up the failure meant for the load.
    FailNextResizes(1);
    Keys("PIC.X<Enter>x");
    LoadPicture();
    EXPECT_EQ(menuLines[1], Padded("Error: Not enuff Memory"));
    EXPECT_FALSE(IsOpen(1));
}

TEST_F(PictureTest, AFileHoldingLessThanItStatesIsAWrongFileAndNothingIsDrawn) {
    StartEditor();
    PaintPairs(0, 0, 40, 40);
    std::string whole = BitmapFileOf(0, 0, 40, 40);
    // The block states more bytes than follow; and a Bitmap header beyond its data.
    std::string bigImage = BlockFileOf(std::string("\x64\x00\x64\x00", 4) + std::string(40, 'x'));
    // The first file lacks its last 5 bytes. The second has the words 0x64 and 0x64, a size of 100
    // x 100, with 40 bytes behind them, while even one bit a pixel would take 1250.
    for (const std::string& file : {whole.substr(0, whole.size() - 5), bigImage}) {
        StartEditor();
        WriteFile("BAD.PIC", file);
        auto before = Screen();
        Keys("BAD.PIC<Enter><Enter>x");   // Enter would choose item 1 if a menu came
        LoadPicture();
        EXPECT_EQ(menuLines[1], Padded("Error: Loading wrong file"));
        EXPECT_EQ(PageDifferences(before), 0);
        EXPECT_EQ(workImage.lastElement, 0);
    }
}

TEST_F(PictureTest, TheBackupFileHoldsTheSnapshot) {
    PaintedPage(0, 0, 0, 0);
    SaveBackup();
    std::string file = ReadFile("Bakup.PIC");
    ASSERT_EQ(file.size(), 7u + 56006u);
    // The length is stored low byte first: 0xC6 + 0xDA x 256 = 56006. The casts keep a byte above
    // 0x7F from turning negative and spoiling the sum.
    EXPECT_EQ(uint8_t(file[5]) | uint8_t(file[6]) << 8, 56006);
    EXPECT_EQ(file.substr(7), std::string(undoImage.bytes.begin(), undoImage.bytes.begin() + 56006));
    // The copy must be made before undoImage is resized and filled again from the file, or the
    // buffer would be compared with itself.
    std::vector<uint8_t> snapshot = undoImage.bytes;
    ResizeBuffer(undoImage, 0, ed.pageImageBytes / 4);
    LoadBackup();
    EXPECT_TRUE(std::equal(snapshot.begin(), snapshot.begin() + 56006, undoImage.bytes.begin()));
    EXPECT_EQ(ed.errorCode, 0);
}

TEST_F(PictureTest, BackupFailuresLeaveTheSilentCode8) {
    StartEditor("", 0);   // no box may wait for a key
    LoadBackup();
    EXPECT_EQ(ed.errorCode, 8);
    // Cleared so that the second check cannot pass on the code left by the failed load.
    ed.errorCode = 0;
    // A folder under the name of the backup keeps the file from being opened for writing.
    mkdir("Bakup.PIC", 0755);
    SaveBackup();
    EXPECT_EQ(ed.errorCode, 8);
}

}  // namespace
