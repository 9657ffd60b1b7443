// End-to-end: what is drawn where the status bar and the fool stand stays on the page
// when they move and go away, and they are not part of the undo image.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/headless_run.h"

namespace {

// Esc ends the title logo; the drawing loop ignores it.
HeadlessRun RunPage(const std::string& keys, const std::string& args = "") {
    return RunHeadless("<Esc>" + keys, {{"PXM3.CFG", DefaultConfigText()}}, args);
}

std::string Numbers(std::initializer_list<int> values) {
    std::string keys;
    for (int v : values) keys += std::to_string(v) + "<Enter>";
    return keys;
}

// A box across the bar's place (lines 180-199) and the fool's (250-300, 50-105),
// filled black from the cursor; then the cursor paints in colour 1 along line 185
// under the bar and along line 60 through the fool, and goes where both must move.
std::string Drawing() {
    return "r<Down*2><Enter>" + Numbers({100, 40, 310, 195, 0}) + "p" + "+" +
           "y" + Numbers({185}) + "x" + Numbers({170}) + "<Right*60>" +
           "y" + Numbers({60}) + "x" + Numbers({200}) + "<Right*90>" +
           "<Left*140><Up*40>";
}

int DifferentPixels(const HeadlessRun& a, const HeadlessRun& b) {
    int n = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST(StatusPageTest, DrawingUnderTheBarAndTheFoolSurvivesTheirMovesAndLeaving) {
    HeadlessRun plain = RunPage(Drawing());
    HeadlessRun shown = RunPage("<F1>d" + Drawing() + "<F1>d");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(shown.StateNumber("foolOn"), 0);
    EXPECT_EQ(DifferentPixels(plain, shown), 0);
    EXPECT_EQ(plain.Pixel(250, 60), 1) << "the drawing itself is there";
    EXPECT_EQ(plain.Pixel(200, 185), 1);
}

TEST(StatusPageTest, UndoAfterMovingBringsNoBarOrFoolPiecesBack) {
    // The snapshot of the fill is taken with the bar and the fool off the page: undo
    // after they moved puts back a page without them, and they are drawn anew.
    HeadlessRun plain = RunPage(Drawing() + "1u");
    HeadlessRun shown = RunPage("<F1>d" + Drawing() + "1u<F1>d");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(DifferentPixels(plain, shown), 0);
}

TEST(StatusPageTest, BarAtTheBottomReadsTheClockOfTheGivenTime) {
    // F1 draws nothing: the bar comes with the next second of the clock.
    HeadlessRun early = RunPage("<F1><idle 200>", "--time 13:30:00");
    EXPECT_EQ(early.Pixel(0, 180), 15);
    HeadlessRun run = RunPage("<F1><idle 1100>", "--time 13:30:00");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("statusBarY"), 180);
    EXPECT_EQ(run.StateString("clockText"), "13:30:01");
    EXPECT_EQ(run.Pixel(0, 180), 12);
    EXPECT_EQ(run.Pixel(5, 190), 4);
    // "1" of " 1:30:01pm" in white one line below its black copy, at column 16.
    int white = 0;
    for (int y = 186; y < 196; y++)
        for (int x = 16; x < 24; x++) white += run.Pixel(x, y) == 15;
    EXPECT_GT(white, 4);
    HeadlessRun top = RunPage("<F1><Down*30><idle 200>", "--time 13:30:00");
    EXPECT_EQ(top.StateNumber("statusBarY"), 0) << "the cursor went below line 125";
}

}  // namespace
