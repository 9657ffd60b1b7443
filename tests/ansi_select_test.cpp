// Marking a region (free and fixed), the Selector menu and Copy Into Buffer, run on the
// test machine with scripted keys.
#include <set>
#include <string>
#include "tests/ansi_fixture.h"

namespace {

struct Box { int left, top, right, bottom; };

bool operator==(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

Box Selection() { return {ed.selLeft, ed.selTop, ed.selRight, ed.selBottom}; }

class SelectTest : public PageTest {
protected:
    Box Mark(const std::string& keys, int fixed = 0, int width = 0, int height = 0) {
        Keys(keys);
        SelectRegion(fixed, width, height);
        return Selection();
    }
};

TEST_F(SelectTest, FreeBoxKeys) {
    struct Case { const char* keys; Box box; };
    Case cases[] = {
        {"<Enter>", {0, 0, 78, 150}},
        {"<Right*15><Enter>", {15, 0, 93, 150}},                 // 15 steps of 1
        {"<Right*16><Enter>", {20, 0, 98, 150}},                 // then 5
        {"<Right*30><Enter>", {90, 0, 168, 150}},
        {"<Right*31><Enter>", {100, 0, 178, 150}},               // then 10
        {"<Right*20><Left><Enter>", {39, 0, 117, 150}},          // another key: 1 again
        {"<Right*20><idle 500><Right><Enter>", {41, 0, 119, 150}},  // a pause: 1 again
        {"<Right*20><idle 499><Right><Enter>", {45, 0, 123, 150}},
        {"<PgDn><PgDn><Home><Enter>", {1, 1, 79, 151}},
        {"<End><PgUp><Enter>", {1, 0, 78, 150}},                  // Left at 0 shrinks...
        {"<Left><Enter>", {0, 0, 77, 150}},                       // ...against the edge
        {"<Up><Up><Enter>", {0, 0, 78, 148}},
        {"<6*3><2*2><Enter>", {0, 0, 81, 152}},
        {"<4*3><8*2><Enter>", {0, 0, 75, 148}},
        {"<Down*10><8*37><Enter>", {0, 0, 78, 10}},               // bottom above top: swapped
        {"m<Enter>", {0, 0, 319, 199}},
        {"A<Enter>", {0, 0, 80, 150}},
        {"c<Enter>", {159, 100, 237, 250}},
        {"1zq<Enter>", {0, 0, 78, 150}},                          // other keys: clamps only
    };
    for (const Case& c : cases) {
        StartEditor();
        EXPECT_EQ(Mark(c.keys), c.box) << c.keys;
    }
}

TEST_F(SelectTest, StartBoxFollowsTheWindowAndThePage) {
    StartEditor();
    ed.viewTop = 100;
    EXPECT_EQ(Mark("<Enter>"), (Box{0, 100, 78, 250}));
    StartEditor();
    ed.pageRight = 50, ed.pageBottom = 99, ed.viewTop = 20;
    EXPECT_EQ(Mark("<Enter>"), (Box{0, 20, 50, 99}));
    StartEditor();
    ed.viewTop = 149;
    EXPECT_EQ(Mark("M<Enter>"), (Box{0, 149, 319, 348}));
}

TEST_F(SelectTest, TheAnd80By150BoxesNearTheBottomRight) {
    StartEditor();
    ed.cursorX = 300, ed.cursorY = 300;
    EXPECT_EQ(Mark("cA<Enter>"), (Box{239, 199, 319, 349}));
    StartEditor();
    ed.pageRight = 99, ed.pageBottom = 99;
    EXPECT_EQ(Mark("A<Enter>"), (Box{0, 0, 80, 99}));
}

TEST_F(SelectTest, FixedBoxOnlyMoves) {
    struct Case { const char* keys; Box box; };
    Case cases[] = {
        {"<Enter>", {0, 0, 31, 31}},
        {"8246MAma<Enter>", {0, 0, 31, 31}},
        {"<Right*3><Down*2><Enter>", {3, 2, 34, 33}},
        {"c<Enter>", {159, 100, 190, 131}},
        {"<Right*40><Enter>", {190, 0, 221, 31}},
        // Pushed against any edge of the page it keeps its size and stays put.
        {"<Left><Enter>", {0, 0, 31, 31}},
        {"<Up><Enter>", {0, 0, 31, 31}},
        {"<Home*3><Enter>", {0, 0, 31, 31}},
        {"<End*2><Enter>", {0, 2, 31, 33}},
        {"<Right*3><Left*5><Enter>", {0, 0, 31, 31}},
        {"<Down*3><Up*40><Enter>", {0, 0, 31, 31}},       // steps of 5 and 10 past the top
        {"<Down*60><Enter>", {0, 318, 31, 349}},
        {"<PgDn*60><Enter>", {288, 318, 319, 349}},
        {"<Right*60><PgUp*5><Enter>", {288, 0, 319, 31}},
    };
    for (const Case& c : cases) {
        StartEditor();
        EXPECT_EQ(Mark(c.keys, -1, 31, 31), c.box) << c.keys;
    }
    StartEditor();
    ed.cursorX = 310, ed.cursorY = 340;
    EXPECT_EQ(Mark("c<Right*3><Down*3><Enter>", -1, 31, 31), (Box{288, 318, 319, 349}));
    // On a smaller page the box stops whole at the page's own edges.
    StartEditor();
    ed.pageRight = 99, ed.pageBottom = 49;
    EXPECT_EQ(Mark("<PgDn*40><Enter>", -1, 31, 31), (Box{68, 18, 99, 49}));
}

TEST_F(SelectTest, FixedBoxStartsWholeOnThePageWhereverTheWindowIs) {
    // It starts at the window's top left, moved up just enough to end on the page.
    struct Case { int top, pageBottom, width, height; Box box; };
    Case cases[] = {
        {149, 349, 31, 31, {0, 149, 31, 180}},
        {149, 349, 48, 250, {0, 99, 48, 349}},
        {149, 349, 319, 349, {0, 0, 319, 349}},     // a whole-page buffer
        {100, 49, 31, 31, {0, 18, 31, 49}},         // a window below a short page
    };
    for (const Case& c : cases) {
        StartEditor();
        ed.viewTop = c.top, ed.pageBottom = c.pageBottom;
        EXPECT_EQ(Mark("<Enter>", -1, c.width, c.height), c.box) << c.top << " " << c.height;
    }
}

TEST_F(SelectTest, ViewKeysScrollAndShowTheWindow) {
    struct Case { int top; const char* keys; int after; };
    for (Case c : {Case{0, ">>", 2}, Case{149, ">", 149}, Case{0, "<lt>", 0}, Case{10, "[", 0},
                   Case{140, "]", 149}, Case{20, "]<lt>", 34}}) {
        StartEditor();
        ed.viewTop = c.top;
        Mark(std::string(c.keys) + "<Enter>");
        EXPECT_EQ(ed.viewTop, c.after) << c.top << c.keys;
        EXPECT_EQ(TheMachine().displayStartY, c.after) << c.top << c.keys;
    }
}

TEST_F(SelectTest, EscRestoresThePageAndMarksTheSelectionCancelled) {
    StartEditor();
    PaintPairs(0, 0, 100, 200);
    TakeSnapshot();
    auto before = Screen();
    Box box = Mark("<Right*5><Down*3><Esc>");
    EXPECT_EQ(box.left, 10000) << "the marker survives the clamps";
    EXPECT_EQ(PageDifferences(before), 0);
}

TEST_F(SelectTest, TheBoxIsErasedFromItsSavedEdgesAndEndsGreenAndDashed) {
    StartEditor();
    PaintPairs(0, 0, 200, 250);
    TakeSnapshot();
    auto before = Screen();
    Mark("<Right*7><Down*4><6*9><2*3><idle 20><Enter>");
    Box b = Selection();
    ASSERT_EQ(b, (Box{7, 4, 94, 157}));
    // Only the final outline differs from the page: the old boxes are gone.
    int outline = 0, green = 0;
    auto now = Screen();
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) {
            bool onBox = (x == b.left || x == b.right) && y >= b.top && y <= b.bottom;
            onBox |= (y == b.top || y == b.bottom) && x >= b.left && x <= b.right;
            if (onBox) {
                outline++;
                green += now[y * 640 + x] == 10;
            } else {
                EXPECT_EQ(now[y * 640 + x], before[y * 640 + x]) << x << "," << y;
            }
        }
    // 0xAFAF leaves 4 of every 16 pixels out (where the picture may happen to be green).
    EXPECT_GT(green, outline * 3 / 4 - 10);
    EXPECT_LT(green, outline);
    EXPECT_EQ(At(b.left, b.top), 10);
}

TEST_F(SelectTest, TheBoxFlashesInANewColourOfOneToFifteenEveryPoll) {
    // Run out of keys while the box flashes: the last colour drawn stays on the page.
    std::set<int> colours;
    for (int polls = 1; polls <= 40; polls++) {
        StartEditor("", polls);
        FillBox(0, 0, 319, 349, 0);
        TakeSnapshot();
        EXPECT_THROW(SelectRegion(0, 0, 0), OutOfKeys);
        int colour = At(0, 0);
        colours.insert(colour);
        EXPECT_GE(colour, 1);
        EXPECT_LE(colour, 15);
        for (int x = 0; x <= 78; x++)   // dashed: 0xAFAF along the top edge
            EXPECT_EQ(At(x, 0), (0xAFAF << (x % 16)) & 0x8000 ? colour : 0) << x;
    }
    EXPECT_GE(colours.size(), 10u);
}

TEST_F(SelectTest, NoRoomForTheEdgesEndsTheMarkingWithNotEnuffMemory) {
    StartEditor();
    auto before = Screen();
    FailNextResizes(1);
    Keys("x");   // closes the error box
    SelectRegion(0, 0, 0);
    EXPECT_EQ(ed.selLeft, 10000);
    EXPECT_EQ(menuLines[1].substr(0, 23), "Error: Not enuff Memory");
    EXPECT_EQ(PageDifferences(before), 0);
}

class SelectorTest : public PageTest {};

TEST_F(SelectorTest, EscWhileMarkingShowsNoMenu) {
    StartEditor();
    PaintPairs(0, 0, 319, 349);
    TakeSnapshot();
    auto before = Screen();
    Keys("<Esc>");
    Selector();   // a menu would wait for keys and run out of them
    EXPECT_EQ(PageDifferences(before), 0);
}

TEST_F(SelectorTest, EscInTheMenuPutsThePageBack) {
    StartEditor();
    PaintPairs(0, 0, 319, 349);
    TakeSnapshot();
    auto before = Screen();
    Keys("<Enter>");
    Keys("<Esc>");
    Selector();
    EXPECT_EQ(PageDifferences(before), 0);
}

TEST_F(SelectorTest, TheMenuShowsFiveItems) {
    StartEditor();
    Keys("<Enter>");
    // The menu is drawn over the box; stop in ChooseItem by running out of keys.
    EXPECT_THROW(Selector(), OutOfKeys);
    // Box (10,10)-(238,60) in red with its bevel, items from line 15 in steps of 8.
    EXPECT_EQ(At(10, 10), 12);
    EXPECT_EQ(At(238, 60), 0);
    EXPECT_EQ(At(12, 12), 4);
    int text = 0;
    for (int y = 15; y < 55; y++)
        for (int x = 26; x < 26 + 9 * 21; x++) text += At(x, y) == 15;
    EXPECT_GT(text, 300);
}

TEST_F(SelectorTest, CopyIntoBufferTakesTheRegionWithoutMenuOrStatusBar) {
    StartEditor();
    PaintPairs(0, 0, 319, 349);
    // The status bar's strip as it was under the bar, then the bar drawn over it.
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    ed.statusBarOn = -1;
    FillBox(0, 180, 319, 199, 6);
    TakeSnapshot();
    ed.cursorX = 5, ed.cursorY = 100;
    Keys("c<Enter>");   // box (5, 100)-(83, 250): across the bar
    Keys("<Down*2><Enter>");
    Selector();
    EXPECT_EQ(ed.copyWidth, ed.selRight - ed.selLeft);
    EXPECT_EQ(ed.copyHeight, ed.selBottom - ed.selTop);
    ASSERT_EQ(copyBuffer.lastElement, 7001);
    // Compare with the page as it is under the bar.
    PutImage(0, ed.statusBarY, statusBarBackground, 1, kPutCopy);
    std::string expected = BitmapOf(ed.selLeft, ed.selTop, ed.selRight, ed.selBottom);
    EXPECT_EQ(std::string(copyBuffer.bytes.begin(), copyBuffer.bytes.begin() + expected.size()),
              expected);
}

TEST_F(SelectorTest, CopyIntoBufferWithoutMemoryKeepsTheOldCopy) {
    StartEditor();
    copyBuffer = MakeBuffer(8, 0, 3);
    copyBuffer.bytes[0] = 42;
    ed.copyWidth = 5;
    Select(0, 0, 10, 10);
    FailNextResizes(1);
    Keys("x");
    CopyIntoBuffer();
    EXPECT_EQ(menuLines[1].substr(0, 23), "Error: Not enuff Memory");
    EXPECT_EQ(copyBuffer.bytes[0], 42);
    EXPECT_EQ(ed.copyWidth, 5);
}

}  // namespace
