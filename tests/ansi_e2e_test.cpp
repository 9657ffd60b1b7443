// End to end through pixmonger-headless: a picture of colour pairs is loaded with L,
// marked with S and converted by both converters; the files must be what the cells of
// the page give, line for line, with the tag line after them.
#include <string>
#include "ansi/ansi_writer.h"
#include "tests/ansi_fixture.h"
#include "tests/support/headless_run.h"

namespace {

// The ANSI file of the selection on the scratch page: text lines of cells, then the tag.
std::string ExpectedAnsi(int left, int top, int right, int bottom, bool small, bool tag) {
    std::string out;
    for (int j = 1; j <= bottom - top; j += 2) {
        AnsiLineState line;
        for (int k = 1; k <= right - left; k++)
            out += AnsiCell(line, GetPixel(left + k, top + j), GetPixel(left + k, top + j + 1),
                            small);
        out += kAnsiLineEnd;
    }
    if (tag && right - left > 40) out += AnsiTagLine(right - left);
    return out;
}

// The first line where two files differ (0-based), -1 when equal.
int FirstDifferentLine(const std::string& a, const std::string& b) {
    int line = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        if (a[i] != b[i]) return line;
        if (a[i] == '\n') line++;
    }
    return a.size() == b.size() ? -1 : line;
}

struct Conversion { const char* item; bool small; };

TEST(AnsiEndToEnd, BothConvertersWriteTheCellsOfThePage) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    for (Conversion c : {Conversion{"<Down*3><Enter>", false}, Conversion{"<Down*4><Enter>", true}}) {
        HeadlessRun run = RunHeadless(LoadPairsKeys() + "s<Enter>" + c.item + "OUT.ANS<Enter>",
                                      {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        DrawPairPage();
        std::string expected = ExpectedAnsi(0, 0, 78, 150, c.small, true);
        std::string file = run.ReadFile("OUT.ANS");
        EXPECT_EQ(FirstDifferentLine(file, expected), -1) << (c.small ? "small" : "fast");
        EXPECT_EQ(file.size(), expected.size());
        // The page is as before S: marks, menu and box gone.
        int wrong = 0;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++) wrong += run.Pixel(x, y) != GetPixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AnsiEndToEnd, AMovedAndWidenedBoxAndTheSmallerFile) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    // Box (3, 2)-(85, 141): right by 3, down by 2, right edge out by 4, bottom up by 11;
    // 82 apart, so 79 cells and selRight 82.
    std::string mark = "s<Right*3><Down*2><6*4><8*11><Enter>";
    HeadlessRun fast = RunHeadless(LoadPairsKeys() + mark + "<Down*3><Enter>F.ANS<Enter>",
                                   {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
    HeadlessRun small = RunHeadless(LoadPairsKeys() + mark + "<Down*4><Enter>S.ANS<Enter>",
                                    {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
    ASSERT_EQ(fast.exitCode, 0) << fast.output;
    EXPECT_EQ(fast.StateNumber("selRight"), 82);
    EXPECT_EQ(fast.StateNumber("selBottom"), 141);
    DrawPairPage();
    EXPECT_EQ(FirstDifferentLine(fast.ReadFile("F.ANS"), ExpectedAnsi(3, 2, 82, 141, false, true)), -1);
    EXPECT_EQ(FirstDifferentLine(small.ReadFile("S.ANS"), ExpectedAnsi(3, 2, 82, 141, true, true)), -1);
    EXPECT_LT(small.ReadFile("S.ANS").size(), fast.ReadFile("F.ANS").size());
}

TEST(AnsiEndToEnd, UAfterTheConversionGivesThePageBeforeS) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    HeadlessRun run = RunHeadless(LoadPairsKeys() + "s<Enter><Down*4><Enter>OUT.ANS<Enter>u",
                                  {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int wrong = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) wrong += run.Pixel(x, y) != GetPixel(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(run.HasFile("OUT.ANS"));
}

}  // namespace
