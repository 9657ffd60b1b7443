// End to end through pixmonger-headless: drawing, scrolling, dialogs in the window and
// the state dump, as a user's key script sees them.
#include <gtest/gtest.h>
#include "tests/support/headless_run.h"

TEST(HeadlessFoundation, ArrowsDrawAndTheStateDumpFollows) {
    HeadlessRun r = RunHeadless("<Esc><Right*5>", {{"PXM3.CFG", DefaultConfigText()}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (int x = 159; x <= 164; x++) EXPECT_EQ(r.Pixel(x, 100), 0) << x;
    int white = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) white += r.Pixel(x, y) == 15;
    EXPECT_EQ(white, 320 * 350 - 6);
    EXPECT_EQ(r.StateNumber("cursorX"), 164);
    EXPECT_EQ(r.StateNumber("tagOn"), -1);
    EXPECT_EQ(r.StateNumber("pageImageBytes"), 56006);
    EXPECT_EQ(r.StateNumber("videoMode"), 13);
}

TEST(HeadlessFoundation, WindowShowsThePageFromViewTop) {
    // A black line on page row 120, then the window scrolled down by 100 lines.
    HeadlessRun r = RunHeadless("<Esc>Y120<Enter><Right*10><]*6><lt><lt><lt><lt><lt><lt><lt><lt><lt><lt>",
                                {{"PXM3.CFG", DefaultConfigText()}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.StateNumber("viewTop"), 80);
    EXPECT_EQ(r.StateNumber("displayStartY"), 80);
    ASSERT_EQ(r.windowWidth, 320);
    ASSERT_EQ(r.windowHeight, 200);
    EXPECT_EQ(r.window[40 * 320 + 165], 0);      // page (165, 120) in window row 40
    EXPECT_EQ(r.window[41 * 320 + 165], 15);
}

TEST(HeadlessFoundation, QuitEndsTheRunWithStatusZero) {
    HeadlessRun r = RunHeadless("<Esc>QnQy<Right*5>", {{"PXM3.CFG", DefaultConfigText()}});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.StateNumber("quitRequested"), -1);
    EXPECT_EQ(r.StateNumber("cursorX"), 159);    // the keys after Y were never read
}

TEST(HeadlessFoundation, MissingConfigAnsweredYesLeavesTheFactoryFile) {
    HeadlessRun r = RunHeadless("y");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.HasFile("PXM3.CFG")) << "named as the question names it";
    EXPECT_EQ(r.ReadFile("PXM3.CFG"), DefaultConfigText());
    EXPECT_EQ(r.StateNumber("tagOn"), 0);
}

TEST(HeadlessFoundation, TextDumpShowsTheConfigQuestion) {
    HeadlessRun r = RunHeadless("");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.text.find("    Your Config File PXM3.CFG was not found."), std::string::npos);
    EXPECT_EQ(r.StateNumber("videoMode"), 3);
}
