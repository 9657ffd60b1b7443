// The quick commands: jump factors, coordinates, the status view and Kill Pikcher.
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/test_host.h"

// Scripts keystrokes through the editor, then compares the global editor state and the pixels on
// the page with expected values. Settings do not carry over from one Run to the next, so a script
// has to set up whatever it checks. Panel text is checked by drawing it again, and the panel must
// still be on screen then.
class QuickCommandTest : public EditorTest {};

TEST_F(QuickCommandTest, JumpFactorsAreClampedAndEscChangesNothing) {
    WriteConfig();
    Run("<Esc>J<Down><Enter>0<Enter>");
    EXPECT_EQ(ed.jumpY, 1);
    Run("<Esc>J<Down><Enter>77<Enter>");
    EXPECT_EQ(ed.jumpY, 50);
    // The cursor starts at column 159, so one step of 7 ends at 166.
    Run("<Esc>J<Enter>7<Enter><Right>");
    EXPECT_EQ(ed.jumpX, 7);
    EXPECT_EQ(ed.cursorX, 166);
    Run("<Esc>J<Esc>");
    // Back at 1 although the Run before set 7: the new Run began afresh and Esc left that value
    // alone.
    EXPECT_EQ(ed.jumpX, 1);
    EXPECT_EQ(ed.jumpY, 1);
    EXPECT_EQ(Count(0, 0, 319, 349, 4), 0);
}

TEST_F(QuickCommandTest, CoordinatesAreClampedToThePage) {
    WriteConfig("WIDTH=100\r\n");
    // The prompt takes as many digits as its maximum has: "150" reads as 15.
    Run("<Esc>X150<Enter>");
    EXPECT_EQ(ed.cursorX, 15);
    Run("<Esc>X999<Enter>");
    EXPECT_EQ(ed.cursorX, 99);
    // Enter on an empty prompt keeps the row the cursor is on.
    Run("<Esc>Y<Enter>");
    EXPECT_EQ(ed.cursorY, 100);
    // The limit 349 has three digits, so 999 is read whole and then clamped.
    Run("<Esc>Y999<Enter>");
    EXPECT_EQ(ed.cursorY, 349);
}

// Drawing the expected text again over the panel changes nothing when it is there.
static bool TextShown(const std::string& text, int x, int y) {
    ImageBuffer before = MakeBuffer(1, 0, 20000), after = MakeBuffer(1, 0, 20000);
    // Inclusive edge with 8 pixels a character: 18 characters at x = 18 end at 18 + 144 - 1 = 161.
    int right = x + 8 * static_cast<int>(text.size()) - 1;
    CaptureImage(x, y, right, y + 7, before, 0);
    MenuText(text, x, y);
    CaptureImage(x, y, right, y + 7, after, 0);
    return before.bytes == after.bytes;
}

TEST_F(QuickCommandTest, ViewStatusNamesColoursAndRule) {
    WriteConfig();
    Run("<Esc><Right*3>");
    ed.fillRule = 2;
    ed.textForeColor = 14;
    ed.viewTop = 0;
    StartTestMachine("", 0);
    // With no keys queued, the wait for a key throws and leaves the panel standing for the checks
    // below.
    EXPECT_THROW(ViewStatus(), OutOfKeys);
    EXPECT_TRUE(TextShown("X Coordinate = 162", 18, 15));
    EXPECT_TRUE(TextShown("Cursor Color = Black", 18, 37));
    EXPECT_TRUE(TextShown("Text Color = Yellow", 18, 70));
    EXPECT_TRUE(TextShown("Text Background Color = Wite", 18, 81));
    EXPECT_TRUE(TextShown("Fill Till Boarder Color (Pattern)", 26, 103));
    // Must come last, as a failed match leaves its own text drawn over the panel. The trailing
    // space makes it as long as the Yellow line.
    EXPECT_FALSE(TextShown("Text Color = Black ", 18, 70));
}

TEST_F(QuickCommandTest, NamesOfColoursAndRules) {
    EXPECT_EQ(ColorName(0), "Black");
    EXPECT_EQ(ColorName(13), "Brite Purple");
    EXPECT_EQ(ColorName(16), "");
    EXPECT_EQ(ColorName(-1), "");
    EXPECT_EQ(FillRuleName(3), "Fill Till Any Other Color (Solid)");
    EXPECT_EQ(FillRuleName(0), "");
}

TEST_F(QuickCommandTest, KillAnsweredNoKeepsPictureAndSettings) {
    WriteConfig();
    Run("<Esc>J<Enter>5<Enter><Right*3>Kn");
    EXPECT_EQ(ed.jumpX, 5);
    // Steps of 5 leave separate dots at 159, 164, 169 and 174.
    EXPECT_EQ(Count(0, 0, 319, 349, 0), 4);
}

TEST_F(QuickCommandTest, KillAnsweredYesStartsAfresh) {
    WriteConfig("DRAWINGCOLOR=12\r\n");
    Run("<Esc>J<Enter>5<Enter>-<F1><Right*3>KyU");
    EXPECT_EQ(ed.jumpX, 1);
    EXPECT_EQ(ed.drawColor, 12);
    EXPECT_EQ(ed.statusBarOn, 0);
    EXPECT_EQ(ed.foolOn, 0);
    EXPECT_EQ(ed.tagOn, -1);
    // U after K gives the empty page (and the cursor drawn on it since).
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350 - 1);
    EXPECT_EQ(Pixel(159, 100), 12);
}

TEST_F(QuickCommandTest, KillKeepsTheTagWhenTheFileDoesNotNameIt) {
    WriteConfig();
    Run("<Esc>");
    std::string file = ReadFile("PXM3.CFG");
    // Cuts from the tag's key up to WIDTH, so the tag's key has to come first in the file.
    file.erase(file.find("PIXMONGERTAG"), file.find("WIDTH") - file.find("PIXMONGERTAG"));
    WriteFile("PXM3.CFG", file);
    StartTestMachine("y", 0);
    try { KillPicture(); } catch (const OutOfKeys&) {}
    EXPECT_EQ(ed.tagOn, -1);
}
