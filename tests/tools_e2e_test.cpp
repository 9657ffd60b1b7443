// End-to-end runs of the drawing tools through pixmonger-headless: the pixels of
// boxes, blocks, lines, fills and tiles, the fence, the key-repeat steps, the tile
// bytes and U after each command.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/expected_page.h"

namespace {

// R with the menu item (0-based moves down) and the five numbers of a straight shape.
std::string Straight(int down, int x1, int y1, int x2, int y2, int c)
{
    std::string keys = "r";
    for (int i = 0; i < down; i++) keys += "<Down>";
    keys += "<Enter>";
    for (int v : {x1, y1, x2, y2, c}) keys += std::to_string(v) + "<Enter>";
    return keys;
}

TEST(ToolsEndToEnd, RegularBoxBlockAndLine)
{
    HeadlessRun run = RunTools(Straight(2, 10, 20, 60, 40, 1) + Straight(3, 120, 90, 70, 60, 2) +
                          Straight(1, 200, 10, 250, 60, 4) + Straight(1, 300, 5, 300, 349, 5));
    Page page;
    page.Box(10, 20, 60, 40, 1);
    page.Block(70, 60, 120, 90, 2);
    for (int i = 0; i <= 50; i++) page.Set(200 + i, 10 + i, 4);
    page.Block(300, 5, 300, 349, 5);
    ExpectPage(run, page);
}

TEST(ToolsEndToEnd, RegularCircleWithTheDefaults)
{
    HeadlessRun run = RunTools("r<Enter><Enter*7>");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int x1 = 999, x2 = -1, y1 = 999, y2 = -1;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++)
            if (run.Pixel(x, y) == 0 && !(x == 159 && y == 100)) {
                x1 = std::min(x1, x); x2 = std::max(x2, x);
                y1 = std::min(y1, y); y2 = std::max(y2, y);
            }
    EXPECT_EQ(x1, 150);
    EXPECT_EQ(x2, 170);
    EXPECT_EQ(y1, 165);
    EXPECT_EQ(y2, 183);
}

TEST(ToolsEndToEnd, HeldKeyStepsOneFiveFifteen)
{
    // 16 presses: 15 of 1 and one of 5; 30 presses: 15, 11 of 5 and 4 of 15.
    for (auto [presses, reach] : {std::pair{16, 20}, std::pair{30, 130}}) {
        HeadlessRun run = RunTools("a<Down*2><Enter><Right*" + std::to_string(presses) + "><Esc>");
        Page page;
        page.Block(159, 100, 159 + reach, 100, 0);
        ExpectPage(run, page);
    }
}

TEST(ToolsEndToEnd, ConnectingLinesAndTheNewDrawingColour)
{
    HeadlessRun run = RunTools("a<Enter><Right*10><Enter>+<Down*10><Esc>");
    Page page;
    page.Block(159, 100, 169, 100, 0);
    page.Block(169, 100, 169, 110, 1);
    page.Set(159, 100, 1);   // the cursor draws in the new colour
    ExpectPage(run, page);
    EXPECT_EQ(run.StateNumber("drawColor"), 1);
}

TEST(ToolsEndToEnd, CurveKeptWithEnter)
{
    HeadlessRun run = RunTools("a<Down><Enter><Enter>");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Pixel(199, 100), 0);
    EXPECT_EQ(run.Pixel(119, 100), 0);
    EXPECT_EQ(run.Pixel(159, 64), 0);
    EXPECT_EQ(run.Pixel(159, 136), 0);
    EXPECT_EQ(run.Pixel(200, 100), 15);
    EXPECT_EQ(run.Pixel(159, 63), 15);
}

// A region open to the right in red, the fill and border colours set, the cursor
// moved into the region with X, then P.
TEST(ToolsEndToEnd, FillStopsAtTheFenceRightOfThePage)
{
    std::string keys = Straight(1, 250, 50, 319, 50, 4) + Straight(1, 250, 150, 319, 150, 4) +
                       Straight(1, 250, 50, 250, 150, 4) + "f<Down><Enter>4<Enter>" +
                       "f<Enter>2<Enter>" + "x300<Enter>" + "p";
    HeadlessRun run = RunTools(keys);
    Page page;
    page.Block(250, 50, 319, 50, 4);
    page.Block(250, 150, 319, 150, 4);
    page.Block(250, 50, 250, 150, 4);
    page.Block(251, 51, 319, 149, 2);
    page.Set(300, 100, 0);   // the cursor
    ExpectPage(run, page, true);
    EXPECT_EQ(run.StateNumber("fillColor"), 2);
    EXPECT_EQ(run.StateNumber("borderColor"), 4);
}

// The pattern editor keys that paint columns 1..8 of a one-row tile in colours 1..8.
std::string EightColourTile()
{
    std::string keys = "f<Down*3><Enter>1<Enter>";
    for (int c = 1; c <= 8; c++) keys += "c" + std::to_string(c) + "<Enter><Enter><Right>";
    return keys + "f";
}

TEST(ToolsEndToEnd, PatternEditorBuildsTheTileBytes)
{
    HeadlessRun run = RunTools(EightColourTile());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateString("fillPattern"), "aa661e01");
    ExpectPage(run, Page());   // everything erased again

    // Left from column 1 wraps to column 8: colour 9 there is planes 1 and 8.
    run = RunTools("f<Down*3><Enter>1<Enter><Left>c9<Enter><Enter>F");
    EXPECT_EQ(run.StateString("fillPattern"), "01000001");
    // Abandoned: the pattern stays empty.
    run = RunTools("f<Down*3><Enter>1<Enter>c9<Enter><Enter>a");
    EXPECT_EQ(run.StateString("fillPattern"), "");
}

TEST(ToolsEndToEnd, TiledFillPaintsTheTileAlignedToTheScreen)
{
    // Border 0 is the drawing colour: the cursor pixel is turned white before the fill.
    HeadlessRun run = RunTools(Straight(2, 100, 50, 200, 150, 0) + EightColourTile() +
                          "f<Down*2><Enter><Down><Enter>" + "*");
    Page page;
    page.Box(100, 50, 200, 150, 0);
    for (int y = 51; y <= 149; y++)
        for (int x = 101; x <= 199; x++) page.Set(x, y, x % 8 + 1);
    page.Set(159, 100, 0);   // the cursor paints it again
    ExpectPage(run, page);
    EXPECT_EQ(run.StateNumber("fillRule"), 2);
}

TEST(ToolsEndToEnd, RuleThreeStopsAtAnyOtherColour)
{
    // In non-draw mode the cursor leaves the pixel under it as it was.
    HeadlessRun run = RunTools(Straight(3, 20, 20, 80, 80, 6) + Straight(1, 50, 20, 50, 80, 9) +
                          "f<Enter>3<Enter>" + "f<Down*2><Enter><Up><Enter>" +
                          "nx30<Enter>y30<Enter>" + "p");
    Page page;
    page.Block(20, 20, 80, 80, 6);
    page.Block(50, 20, 50, 80, 9);
    page.Block(20, 20, 49, 80, 3);
    ExpectPage(run, page, true);
}

// U right after each command gives the page of the run without the command.
TEST(ToolsEndToEnd, UndoRestoresThePageBeforeTheCommand)
{
    const std::string before = "<Right*5><Down*3>" + Straight(2, 150, 90, 190, 120, 0);
    const char* commands[] = {
        "r<Down*3><Enter>10<Enter>10<Enter>200<Enter>200<Enter>3<Enter>",
        "r<Enter><Enter*7>",
        "r<Esc>",
        "a<Down*2><Enter><PgDn*20><Esc>",
        "a<Enter><Right*10><Enter><Down*10><Esc>",
        "a<Down><Enter>>>>S<Enter>",
        "a<Esc>",
        "f<Enter>2<Enter>p",
        "p",
        "*",
        "f<Down*3><Enter>2<Enter><Enter><Right><Enter>f",
        "f<Down*2><Enter><Up><Enter>",
    };
    HeadlessRun plain = RunTools(before);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    for (const char* command : commands) {
        HeadlessRun undone = RunTools(before + command + "u");
        ASSERT_EQ(undone.exitCode, 0) << undone.output;
        int wrong = 0;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++) wrong += undone.Pixel(x, y) != plain.Pixel(x, y);
        EXPECT_EQ(wrong, 0) << command;
    }
}

}  // namespace
