// The text screen: pages, colours, the print cursor with its wrap and scroll, the
// switch to and from graphics, and the page as UTF-8 and as ANSI text.
#include <gtest/gtest.h>
#include <algorithm>
#include "platform/machine.h"
#include "platform/textscreen.h"
#include "tests/support/test_host.h"

namespace {

// Each test starts on a freshly reset machine in text mode, with page 0 both drawn on and shown,
// in colour 7 on 0. The key script is empty, because these tests call the screen functions
// directly.
class TextScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes first because it resets the machine, which would undo the screen and the
        // colour set below.
        StartTestMachine();
        EnterTextScreen(0, 0);
        TextColor(7, 0);
    }
    // Row r (1-based) of a page as UTF-8, 80 characters.
    std::string Row(int page, int r) {
        // Steps over r - 1 line ends, so r must be from 1 to 25. The result can be longer than 80
        // bytes, since a character outside ASCII takes several.
        std::string all = TextPageAsUtf8(page);
        size_t at = 0;
        for (int i = 1; i < r; i++) at = all.find('\n', at) + 1;
        return all.substr(at, all.find('\n', at) - at);
    }
    // For ASCII text of at most 80 characters: size() counts bytes, and a larger size would wrap
    // the unsigned subtraction.
    std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }
    // Takes r and c from 1, as Locate does, while the machine's arrays count from 0.
    const TextCell& Cell(int page, int r, int c) { return TheMachine().text[page][r - 1][c - 1]; }
};

TEST_F(TextScreenTest, PrintsAtTheCursorWithAndWithoutLineEnd) {
    Locate(12, 5);
    PrintText("Your Config", false);
    PrintText(" File", true);
    PrintText("next", false);
    EXPECT_EQ(Row(0, 12), Padded("    Your Config File"));
    EXPECT_EQ(Row(0, 13), Padded("next"));
    // The stored cursor counts from 0: row 13 is 12, and after the four letters of "next" the
    // column is 4.
    EXPECT_EQ(TheMachine().cursorRow[0], 12);
    EXPECT_EQ(TheMachine().cursorCol[0], 4);
}

TEST_F(TextScreenTest, DumpIs25LinesOf80CharactersInUtf8) {
    Locate(1, 1);
    PrintText("\xDB\xC4\x01", false);
    std::string all = TextPageAsUtf8(0);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 25);
    // Three cells become nine bytes here, so the 77 blanks are added by hand instead of by Padded.
    EXPECT_EQ(Row(0, 1), "\u2588\u2500\u263A" + std::string(77, ' '));
}

TEST_F(TextScreenTest, LongTextWrapsAndLineEndsScrollAtTheBottom) {
    Locate(1, 75);
    PrintText("abcdefghij", false);
    // Columns 75 to 80 hold six characters, and the other four go on in row 2.
    EXPECT_EQ(Row(0, 1).substr(74), "abcdef");
    EXPECT_EQ(Row(0, 2), Padded("ghij"));
    Locate(1, 1);
    PrintText("top", false);
    Locate(25, 1);
    PrintText("bottom", true);   // the line end at row 25 scrolls
    // The scroll moves each row up by one: "bottom" goes from 25 to 24, "ghij" from 2 to 1, and
    // "top" is lost.
    EXPECT_EQ(Row(0, 24), Padded("bottom"));
    EXPECT_EQ(Row(0, 25), Padded(""));
    EXPECT_EQ(Row(0, 1), Padded("ghij"));
    EXPECT_EQ(TheMachine().cursorRow[0], 24);
}

TEST_F(TextScreenTest, AFullLastRowWithoutLineEndDoesNotScroll) {
    Locate(1, 1);
    PrintText("first", false);
    Locate(25, 1);
    // Filling column 80 leaves the wrap pending, otherwise a full bottom row would push "first"
    // off the page.
    PrintText(std::string(80, '\xDB'), false);
    EXPECT_EQ(Row(0, 1), Padded("first"));
    std::string blocks;
    for (int i = 0; i < 80; i++) blocks += "\u2588";
    EXPECT_EQ(Row(0, 25), blocks);
    PrintText("x", false);   // the next character wraps and scrolls
    EXPECT_EQ(Row(0, 25), Padded("x"));
    EXPECT_EQ(Row(0, 1), Padded(""));
}

TEST_F(TextScreenTest, EightyCharactersAndALineEndAdvanceOneLine) {
    Locate(3, 1);
    PrintText(std::string(80, 'a'), true);
    PrintText("b", false);
    // The line end uses up the pending wrap. If both counted, "b" would land in row 5.
    EXPECT_EQ(Row(0, 4), Padded("b"));
}

TEST_F(TextScreenTest, DrawsOnTheActivePageWhileAnotherIsShown) {
    // The first argument is the page drawn on, the second the page shown; SetTextPages takes them
    // in the same order.
    EnterTextScreen(0, 4);
    ClearTextPage();
    Locate(2, 1);
    PrintText("hidden", false);
    EXPECT_EQ(Row(0, 2), Padded("hidden"));
    EXPECT_EQ(Row(4, 2), Padded(""));
    EXPECT_EQ(TheMachine().shownPage, 4);
    SetTextPages(1, 0);
    Locate(2, 1);
    PrintText("one", false);
    EXPECT_EQ(Row(1, 2), Padded("one"));
    EXPECT_EQ(Row(0, 2), Padded("hidden"));
    EXPECT_EQ(TheMachine().cursorRow[0], 1);   // every page keeps its cursor
    EXPECT_EQ(TheMachine().cursorCol[0], 6);
}

TEST_F(TextScreenTest, ColoursGoIntoTheAttributes) {
    TextColor(15, 4);
    ClearTextPage();
    // The background is in the high four bits: 4 * 16 + 15 = 0x4F.
    EXPECT_EQ(Cell(0, 10, 10).attr, 0x4F);
    TextColor(12 + 16, 1);   // blinking light red on blue
    Locate(1, 1);
    PrintText("x", false);
    // Blinking sets the top bit: 0x80 + 1 * 16 + 12 = 0x9C. The neighbour keeps the colours of the
    // clear.
    EXPECT_EQ(Cell(0, 1, 1).attr, 0x9C);
    EXPECT_EQ(Cell(0, 1, 2).attr, 0x4F);
}

TEST_F(TextScreenTest, AnsiTextCarriesTheColoursAndStopsAfterTheLastText) {
    TextColor(12, 0);
    ClearTextPage();
    PrintText("Hi", true);
    TextColor(15, 4);
    PrintText("\xDB", true);
    std::string ansi = TextPageAsAnsi(0);
    // ANSI numbers red as 1 where the attribute has 4, so 12 becomes 91 and background 4 becomes
    // 41. Blanks after a row's text and empty rows below are left out.
    EXPECT_EQ(ansi, "\x1b[0;91;40mHi\x1b[0m\n\x1b[0;97;41m\u2588\x1b[0m\n");
}

TEST_F(TextScreenTest, GraphicsNeedADisplayAndClearTheScreen) {
    SetTestHasDisplay(false);
    EXPECT_FALSE(EnterGraphicsScreen());
    EXPECT_FALSE(TheMachine().graphicsOn);
    SetTestHasDisplay(true);
    // A pixel and a text are planted first, so that both clears have something to remove.
    TheMachine().vram[10][10] = 5;
    Locate(1, 1);
    PrintText("text", false);
    ASSERT_TRUE(EnterGraphicsScreen());
    EXPECT_TRUE(TheMachine().graphicsOn);
    EXPECT_EQ(TheMachine().videoMode, 16);
    EXPECT_EQ(TheMachine().vram[10][10], 0);
    EnterTextScreen(0, 0);   // back from graphics every page is clear
    EXPECT_FALSE(TheMachine().graphicsOn);
    EXPECT_EQ(TheMachine().videoMode, kModeText80);
    EXPECT_EQ(Row(0, 1), Padded(""));
}

TEST_F(TextScreenTest, EnteringTextAgainKeepsThePages) {
    Locate(1, 1);
    PrintText("kept", false);
    // Without graphics in between, entering text mode only selects pages, unlike the return from
    // graphics above.
    EnterTextScreen(0, 4);
    EXPECT_EQ(Row(0, 1), Padded("kept"));
}

TEST_F(TextScreenTest, ChangesAreMarkedForTheDisplay) {
    TheMachine().displayChanged = false;
    PrintText("x", false);
    EXPECT_TRUE(TheMachine().displayChanged);
    TheMachine().displayChanged = false;
    // No cell changes here; showing another page must set the flag by itself.
    SetTextPages(0, 1);
    EXPECT_TRUE(TheMachine().displayChanged);
}

}  // namespace
