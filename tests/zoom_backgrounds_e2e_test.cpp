// End-to-end runs of zoom and the background generator through pixmonger-headless:
// the window on the work area while zoomed, the edits on the page after Esc, a
// background kept inside its region, and U after each command.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/headless_run.h"

namespace {

// Esc first: it ends the title logo and is ignored by the drawing loop.
HeadlessRun RunKeys(const std::string& keys)
{
    return RunHeadless("<Esc>" + keys, {{"PXM3.CFG", DefaultConfigText()}}, "--tail 100000");
}

int PageDifferences(const HeadlessRun& a, const HeadlessRun& b)
{
    int n = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

// A red block under the square the zoom will take, at (50, 50) after 22 keys each way.
const std::string kBefore = "r<Down*3><Enter>60<Enter>60<Enter>70<Enter>70<Enter>4<Enter>";
const std::string kBoxAt50 = "<Right*22><Down*22><Enter>";

TEST(ZoomEndToEnd, TheWindowShowsTheWorkAreaWhileZoomed)
{
    HeadlessRun run = RunKeys(kBefore + "z" + kBoxAt50 + "+");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("displayStartX"), 320);
    EXPECT_EQ(run.StateNumber("displayStartY"), 150);
    ASSERT_EQ(run.windowWidth, 320);
    EXPECT_EQ(run.window[0], 4);   // the work area in the menu colour
    // Cell (i, j) lies at window (5i + 90, 5j + 5): the cursor cell (14, 14) painted
    // black, cell (10, 10) the block's red, cell (9, 9) the white page.
    auto windowPixel = [&](int x, int y) { return run.window[y * run.windowWidth + x]; };
    EXPECT_EQ(windowPixel(5 * 14 + 92, 5 * 14 + 7), 0);
    EXPECT_EQ(windowPixel(5 * 10 + 92, 5 * 10 + 7), 4);
    EXPECT_EQ(windowPixel(5 * 9 + 92, 5 * 9 + 7), 15);
    // The overview: page pixel (60, 60) is context pixel (24, 24), at window (40, 35).
    EXPECT_EQ(windowPixel(16 + 24, 11 + 24), 4);
}

TEST(ZoomEndToEnd, EscWritesThePaintedCellsIntoThePage)
{
    HeadlessRun plain = RunKeys(kBefore);
    HeadlessRun zoomed = RunKeys(kBefore + "z" + kBoxAt50 + "c9<Enter><Right*3>n<Right*2>n<Esc>");
    ASSERT_EQ(zoomed.exitCode, 0) << zoomed.output;
    EXPECT_EQ(zoomed.StateNumber("displayStartX"), 0);
    EXPECT_EQ(zoomed.StateNumber("drawColor"), 9);
    for (int x : {64, 65, 66, 67, 69}) EXPECT_EQ(zoomed.Pixel(x, 64), 9) << x;
    EXPECT_EQ(zoomed.Pixel(68, 64), 4);   // passed over in non-draw mode
    EXPECT_EQ(zoomed.Pixel(159, 100), 9);  // the cursor, in the new drawing colour
    EXPECT_EQ(PageDifferences(plain, zoomed), 6);
}

TEST(BackgroundsEndToEnd, PlanetsStayInsideTheRegion)
{
    HeadlessRun plain = RunKeys(kBefore);
    // Planets, 40 of them, all colours, in (40, 40)-(118, 190).
    HeadlessRun run = RunKeys(kBefore + "g<Down*4><Enter>40<Enter><Enter><Right*20><Down*20><Enter>");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int inside = 0, outside = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) {
            if (run.Pixel(x, y) == plain.Pixel(x, y)) continue;
            (x >= 40 && x <= 118 && y >= 40 && y <= 190 ? inside : outside)++;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

TEST(ZoomBackgroundsEndToEnd, UndoRestoresThePageBeforeTheCommand)
{
    const char* commands[] = {
        "z<Right*22><Down*22><Enter><Right*5><Down*3>6<Down*2><Esc>",
        "z<Down*60><Enter><Up*4><Esc>",
        "z<Enter>q",
        "z<Esc>",
        "g<Down><Enter>12<Enter><Enter>m<Enter><idle 20>",
        "g<Down*2><Enter>5<Enter>80<Enter><Down*3><Enter>m<Enter><idle 400>",
        "g<Down*7><Enter>20<Enter><Down*5><Enter>3<Enter><Right*20><Down*20><Enter><idle 30>",
        "g<Down*8><Enter>20<Enter><Enter>m<Enter>x<idle 5>",   // stopped by a key
        "g<Enter>10<Enter><Enter><Esc>",
    };
    HeadlessRun plain = RunKeys(kBefore);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    for (const char* command : commands) {
        HeadlessRun done = RunKeys(kBefore + command);
        HeadlessRun undone = RunKeys(kBefore + command + "u");
        ASSERT_EQ(undone.exitCode, 0) << undone.output;
        EXPECT_EQ(PageDifferences(undone, plain), 0) << command;
        if (std::string(command).find("<Esc>") == std::string::npos &&
            std::string(command).find('q') == std::string::npos) {
            EXPECT_GT(PageDifferences(done, plain), 0) << command;
        }
    }
}

}  // namespace
