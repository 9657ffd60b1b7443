// End-to-end runs of the buffer manager and the text commands through
// pixmonger-headless: a copied picture tiled, mirrored and mixed, typed text in two
// fonts, the pixels of each page, and what U brings back after each command.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/expected_page.h"

namespace {

// A block with R, the menu's fourth shape.
std::string Block(int x1, int y1, int x2, int y2, int c)
{
    std::string keys = "r<Down*3><Enter>";
    for (int v : {x1, y1, x2, y2, c}) keys += std::to_string(v) + "<Enter>";
    return keys;
}

// A red block (0,0)-(40,30) whose right half (21-40) is blue, copied into the buffer
// with S: the box starts at (0,0)-(78,150) and "4" and "8" pull its right and bottom
// edges in by one (another key between them keeps the step at 1).
std::string CopyRedBlue()
{
    std::string keys = Block(0, 0, 40, 30, 4) + Block(21, 0, 40, 30, 1) + "s";
    for (int i = 0; i < 38; i++) keys += "4z";
    for (int i = 0; i < 120; i++) keys += "8z";
    return keys + "<Enter><Down*2><Enter>";
}

// The red and blue picture with its top left at (x, y); mirrored left to right.
void RedBlue(Page& page, int x, int y, bool mirrored = false)
{
    if (mirrored) page.Block(x, y, x + 19, y + 30, 1), page.Block(x + 20, y, x + 40, y + 30, 4);
    else page.Block(x, y, x + 20, y + 30, 4), page.Block(x + 21, y, x + 40, y + 30, 1);
}

Page CopiedPage()
{
    Page page;
    RedBlue(page, 0, 0);
    return page;
}

TEST(BufferTextEndToEnd, FillScreenTilesWithTheOverlappingPitchAndUndoes)
{
    HeadlessRun run = RunTools(CopyRedBlue() + "b<Down><Enter>");
    Page page;
    for (int x = 0; x <= 319; x += 40)
        for (int y = 0; y <= 349 - 30; y += 30) RedBlue(page, x, y);
    page.Set(159, 100, 0);   // the cursor paints on
    ExpectPage(run, page);
    EXPECT_EQ(run.StateNumber("copyWidth"), 40);
    EXPECT_EQ(run.StateNumber("copyHeight"), 30);

    ExpectPage(RunTools(CopyRedBlue() + "b<Down><Enter>u"), CopiedPage());
}

TEST(BufferTextEndToEnd, PutAndMirrorLandAtThePlacedBoxAndUndo)
{
    // The box moved to (40, 10) in steps of 1: a new key starts the step again.
    std::string place = "<Right*15><Down*10><Left><Right*15><Left><Right*12><Enter>";
    std::string mirror = "b<Down*2><Enter><Enter>" + place;
    // mirrored: the page shows the mirror image; before: the page U brings back.
    struct Case { std::string keys; bool mirrored; Page before; } cases[] = {
        {"b<Enter>" + place, false, CopiedPage()},
        {mirror, true, CopiedPage()},
        // The buffer is unmirrored after the mirror: a put covers it with the original.
        {mirror + "b<Enter>" + place, false, [] {
             Page p = CopiedPage();
             RedBlue(p, 40, 10, true);
             return p;
         }()},
    };
    for (const Case& c : cases) {
        Page page = CopiedPage();
        RedBlue(page, 40, 10, c.mirrored);
        ExpectPage(RunTools(CopyRedBlue() + c.keys), page);
        ExpectPage(RunTools(CopyRedBlue() + c.keys + "u"), c.before);
    }
}

TEST(BufferTextEndToEnd, ReverseShowsTheInvertedColours)
{
    HeadlessRun run = RunTools(CopyRedBlue() + "b<Down*3><Enter><Enter><Down*15><Enter>");
    Page page = CopiedPage();
    page.Block(0, 15, 20, 45, 15 - 4);
    page.Block(21, 15, 40, 45, 15 - 1);
    ExpectPage(run, page);
}

TEST(BufferTextEndToEnd, FlushThenBufferIsEmpty)
{
    HeadlessRun run = RunTools(CopyRedBlue() + "b<Down*4><Enter>xb");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("copyWidth"), 0);
    // The message box waits at window (50, 140): its fill shows there.
    EXPECT_EQ(run.Pixel(44, 134), 12);
    EXPECT_EQ(run.Pixel(46, 136), 4);
}

TEST(BufferTextEndToEnd, TextInTwoFontsStaysAfterUndo)
{
    // Red on yellow, 14 lines tall, then the default 8-line font for a second run.
    std::string keys = "t<Enter>4<Enter>t<Down><Enter><Left><Enter>" +
                       std::string("t<Down*2><Enter><Down><Enter>x20<Enter>y40<Enter>") +
                       "wPixmonger<Enter>rulez<Esc>" +
                       "t<Down*2><Enter><Enter>y200<Enter>wOK<Esc>";
    Page page;
    page.Text(20, 40, 14, "Pixmonger", 4, 14);
    page.Text(20, 54, 14, "rulez", 4, 14);
    page.Text(20, 200, 8, "OK", 4, 14);
    // The cursor paints where X and Y put it, also over the first cell of each run.
    for (int y : {100, 40, 200}) page.Set(20, y, 0);
    ExpectPage(RunTools(keys), page);
    ExpectPage(RunTools(keys + "u"), page);

    HeadlessRun run = RunTools(keys + "u");
    EXPECT_EQ(run.StateNumber("textForeColor"), 4);
    EXPECT_EQ(run.StateNumber("textBackColor"), 14);
    EXPECT_EQ(run.StateNumber("textFontHeight"), 8);
}

TEST(BufferTextEndToEnd, UndoAfterTheTextManagerRestoresThePage)
{
    // The gap prompt and the colour picker leave nothing on the page.
    HeadlessRun run = RunTools(Block(10, 10, 60, 60, 2) + "t<Down*3><Enter>4<Enter>t<Enter><Enter>u");
    Page page;
    page.Block(10, 10, 60, 60, 2);
    ExpectPage(run, page);
    EXPECT_EQ(run.StateNumber("textLetterGap"), 4);
}

}  // namespace
