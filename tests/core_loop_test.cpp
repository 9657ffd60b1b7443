// The drawing loops: drawing, wrapping, the black strips beside the page, scrolling,
// non-draw mode and the undo snapshot.
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/machine.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/test_host.h"

// Plays key scripts through the whole editor, then checks the state in ed and the pixels in screen
// memory. Each Run starts the editor afresh, so the cursor, colours and page do not carry over
// from one script to the next. A configuration file has to exist first, or the question about the
// missing file would take the keys; the leading Esc ends the title. The page fills the left 320
// columns, and the columns beside it must stay black.
class DrawingLoopTest : public EditorTest {};

TEST_F(DrawingLoopTest, ArrowsDrawInTheDrawingColour) {
    WriteConfig();
    Run("<Esc><Right*5>");
    for (int x = 159; x <= 164; x++) EXPECT_EQ(Pixel(x, 100), 0) << x;
    EXPECT_EQ(ed.cursorX, 164);
    // Five moves colour six pixels, because the starting pixel is painted too.
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350 - 6);
    EXPECT_EQ(Count(320, 0, 639, 349, 0), 320 * 350);
}

TEST_F(DrawingLoopTest, DiagonalKeysMoveByBothJumps) {
    WriteConfig();
    // From (159, 100) the four keys go to (158, 99), (159, 98), (160, 99) and back to the start,
    // so a wrong sign in either direction shows.
    Run("<Esc><Home><PgUp><PgDn><End>");
    EXPECT_EQ(ed.cursorX, 159);
    EXPECT_EQ(ed.cursorY, 100);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{158, 99}, {159, 98}, {160, 99}})
        EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
}

TEST_F(DrawingLoopTest, CursorWrapsToTheOppositeEdge) {
    WriteConfig();
    // Jump 10 in X, cursor to 315, Right wraps to 0; X 5 and Left wraps to 319.
    Run("<Esc>J<Enter>10<Enter>X315<Enter><Right>");
    // A wrap goes to the edge itself, not to the remainder: 315 + 10 is 325 and gives 0, not 5. In
    // the same way 5 - 10 gives 319, not 315.
    EXPECT_EQ(ed.cursorX, 0);
    Run("<Esc>J<Enter>10<Enter>X5<Enter><Left>");
    EXPECT_EQ(ed.cursorX, 319);
    Run("<Esc>Y0<Enter><Up>");
    EXPECT_EQ(ed.cursorY, 349);
}

TEST_F(DrawingLoopTest, SmallPageKeepsEverythingBesideItBlack) {
    WriteConfig("WIDTH=100\r\nHITE=50\r\n");
    // The moves pass the right and bottom edges of the small page: 49 + 60 is beyond 99 and 24 +
    // 40 beyond 49. A wrap at the full page size would leave pixels in the black area.
    Run("<Esc><Right*60><Down*40>+<Left*30>");
    EXPECT_EQ(ed.pageRight, 99);
    EXPECT_EQ(ed.pageBottom, 49);
    EXPECT_EQ(Count(100, 0, 639, 349, 0), 540 * 350);
    EXPECT_EQ(Count(0, 50, 99, 349, 0), 100 * 300);
    EXPECT_GT(Count(0, 0, 99, 49, 15), 4000);
}

TEST_F(DrawingLoopTest, SmallPageStartsWithTheCursorAtItsCentre) {
    WriteConfig("WIDTH=100\r\nHITE=50\r\n");
    Run("<Esc>");
    EXPECT_EQ(ed.cursorX, 49);
    EXPECT_EQ(ed.cursorY, 24);
}

TEST_F(DrawingLoopTest, ScrollKeysStopAtTheEndsOfThePage) {
    WriteConfig();
    // The brackets scroll 15 lines and the angle keys one. Nine steps give 135; the tenth would
    // give 150 but stops at 149, and from there one step back gives 134. In a script <lt> stands
    // for the "<" key, since "<" itself opens a token.
    struct Case { const char* keys; int viewTop; };
    for (Case c : {Case{"<]*9>", 135}, Case{"<]*10>", 149}, Case{"<]*10>>", 149},
                   Case{"<]*10>[", 134}, Case{"<]*10><[*11>", 0}, Case{"<lt>", 0},
                   Case{">>><lt>", 2}, Case{"<]*10><lt><lt>", 147}}) {
        Run(std::string("<Esc>") + c.keys);
        EXPECT_EQ(ed.viewTop, c.viewTop) << c.keys;
        EXPECT_EQ(TheMachine().displayStartY, c.viewTop) << c.keys;
    }
}

TEST_F(DrawingLoopTest, NonDrawModeLeavesThePageUnchanged) {
    WriteConfig();
    Run("<Esc>N<Right*20><Down*5>N");
    EXPECT_EQ(ed.nonDrawMode, 0);
    EXPECT_EQ(ed.cursorX, 179);
    EXPECT_EQ(ed.cursorY, 105);
    // Only the cursor pixel of draw mode, at the new place, was painted.
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350 - 2);
    EXPECT_EQ(Pixel(159, 100), 0);
    EXPECT_EQ(Pixel(179, 105), 0);
}

TEST_F(DrawingLoopTest, NonDrawModeMovesOnePixelWhateverTheJump) {
    WriteConfig();
    // Two moves from 159 end at 161; with the jump of 10 they would end at 179.
    Run("<Esc>J<Enter>10<Enter><Ins><Right><Right>");
    EXPECT_EQ(ed.nonDrawMode, -1);
    EXPECT_EQ(ed.cursorX, 161);
}

TEST_F(DrawingLoopTest, EnterOnlyEndsNonDrawMode) {
    WriteConfig();
    Run("<Esc><Enter>");
    EXPECT_EQ(ed.nonDrawMode, 0);
    Run("<Esc>N<Enter>");
    EXPECT_EQ(ed.nonDrawMode, 0);
    Run("<Esc><Ins>");
    EXPECT_EQ(ed.nonDrawMode, -1);
}

// Undo restores the page but not the cursor. The six pixels from 159 to 164 stay, the cursor at
// 169 adds the seventh, and 165 to 168 go back to white.
TEST_F(DrawingLoopTest, UndoPutsBackThePageBeforeTheLastCommandKey) {
    WriteConfig();
    // The drawing after "1" is gone; the cursor paints its pixel again at 169.
    Run("<Esc><Right*5>1<Right*5>U");
    EXPECT_EQ(Count(0, 0, 319, 349, 0), 7);
    EXPECT_EQ(Count(165, 100, 168, 100, 0), 0);
    Run("<Esc><Right*5>1<Right*5>UU");
    EXPECT_EQ(Count(0, 0, 319, 349, 0), 7);
    // U takes no snapshot: the one taken at "1" stays available.
    Run("<Esc>1<Right*5>U<Right*5>u");
    EXPECT_EQ(Count(0, 0, 319, 349, 0), 2);
}

TEST_F(DrawingLoopTest, QuitAnsweredYesEndsTheProgram) {
    WriteConfig();
    EXPECT_EQ(Run("<Esc>QY"), 0);
    EXPECT_EQ(Run("<Esc>N<Right>qy"), 0);
    // Run gives 0 when the program ended by itself and -1 when the keys ran out first.
    EXPECT_EQ(Run("<Esc>Q1xZ"), -1);                    // other keys keep it waiting
    EXPECT_EQ(Run("<Esc>Q1N<Right>"), -1);
    EXPECT_EQ(ed.quitRequested, 0);
    EXPECT_EQ(Count(0, 0, 319, 349, 4), 0);        // the question is gone
}

TEST_F(DrawingLoopTest, CloseButtonAsksKwitAtTheNextIdlePass) {
    WriteConfig();
    StartTestMachine("<Right*3>", 0);
    RequestTestClose();
    ed = EditorState();
    // The arrows do not answer the question, so the script runs out while its box is still on the
    // screen. In the second half "n" closes the box and the three arrows then move the cursor from
    // 159 to 162.
    EXPECT_THROW(RunPixmonger(), OutOfKeys);
    EXPECT_EQ(Count(0, 0, 319, 349, 4) > 100, true);   // the question's red box
    EXPECT_EQ(ed.cursorX, 159);                        // asked before any key
    WriteConfig();
    StartTestMachine("n<Right*3>", 0);
    RequestTestClose();
    ed = EditorState();
    EXPECT_THROW(RunPixmonger(), OutOfKeys);
    EXPECT_EQ(Count(0, 0, 319, 349, 4), 0);
    EXPECT_EQ(ed.cursorX, 162);
}

TEST_F(DrawingLoopTest, TargetCursorLeavesOnlyItsCentrePixel) {
    WriteConfig("CURSORSTYLE=2\r\n");
    Run("<Esc><Right*20><idle 30>");
    EXPECT_EQ(ed.cursorStyle, 2);
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350 - 21);
    EXPECT_EQ(Count(159, 100, 179, 100, 0), 21);
}

TEST_F(DrawingLoopTest, TargetCursorInNonDrawModeLeavesNothing) {
    WriteConfig("CURSORSTYLE=2\r\n");
    Run("<Esc>N<Left*20><idle 30>");
    // The one changed pixel is the start at (159, 100), painted before N switched drawing off.
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350 - 1);
}

TEST_F(DrawingLoopTest, NoDisplayEndsWithTheEgaMessage) {
    WriteConfig();
    StartTestMachine("", 0);
    SetTestHasDisplay(false);
    ed = EditorState();
    EXPECT_EQ(RunPixmonger(), 1);
    std::string page = TextPageAsUtf8(TheMachine().shownPage);
    EXPECT_EQ(page.substr(0, 59), "Sorry, but This program rekwiyerz an EGA or Better Monitor.");
}
