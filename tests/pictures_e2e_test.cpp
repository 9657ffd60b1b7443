// End to end through pixmonger-headless: the colour-pair picture loaded with L, saved
// again from the Selector in both layouts, and loaded back at the cursor.
#include <string>
#include "tests/ansi_fixture.h"
#include "tests/support/headless_run.h"

namespace {

HeadlessRun RunWithPairs(const std::string& keys, const std::string& pairs) {
    return RunHeadless(LoadPairsKeys() + keys,
                       {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
}

TEST(PicturesEndToEnd, TheSelectorSavesTheMarkedRegionInBothLayouts) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    // Box (4, 3)-(84, 63) over the picture and the white page beside it.
    std::string mark = "s<Right*4><Down*3><6*2><8*30><Enter>";
    HeadlessRun run = RunWithPairs(mark + "<Enter>BM.PIC<Enter>" + mark +
                                       "<Down><Enter>BP.PIC<Enter>", pairs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int l = 4, t = 3, r = 84, b = 63;
    EXPECT_EQ(run.StateNumber("selLeft"), l);
    EXPECT_EQ(run.StateNumber("selTop"), t);
    EXPECT_EQ(run.StateNumber("selRight"), r);
    EXPECT_EQ(run.StateNumber("selBottom"), b);
    DrawPairPage();
    EXPECT_TRUE(WithoutPlace(run.ReadFile("BM.PIC")) == WithoutPlace(BitmapFileOf(l, t, r, b)));
    EXPECT_TRUE(WithoutPlace(run.ReadFile("BP.PIC")) == WithoutPlace(BitplaneFileOf(l, t, r, b)));
    EXPECT_EQ(run.ReadFile("BM.PIC").size(), 7u + PlaneImageSize(15, l, t, r, b) + 11);
}

TEST(PicturesEndToEnd, ASavedRegionComesBackAtTheCursor) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    // Save (0,0)-(78,150) as Bitplane, then load it at the cursor (159, 100) moved to
    // (200, 150) with the arrows (the cursor draws in black on its way).
    HeadlessRun run = RunWithPairs("s<Enter><Down><Enter>BP.PIC<Enter>"
                                   "<Right*41><Down*50>lBP.PIC<Enter><Down*3><Enter>",
                                   pairs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    DrawPairPage();
    int wrong = 0;
    for (int y = 0; y <= 150; y++)
        for (int x = 0; x <= 78; x++) wrong += run.Pixel(200 + x, 150 + y) != GetPixel(x, y);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
