// The text manager and writing text on the test machine: the panel and its colour
// rule, the settings, the cells of the three fonts under the four raster functions,
// the writing position's keys and wrap, the flickering cell and the undo snapshot.
#include <vector>
#include "core/commands.h"
#include "tests/tools_fixture.h"

namespace {

using ToolsTextTest = ToolsTest;

// A picture under the text: neighbours differ, so every raster function shows.
int Background(int x, int y) { return (x / 2 + 3 * y) % 16; }

// Fills just the 320 columns of the page and then renews the snapshot, which StartEditor had taken
// of the white page, so that the undo copy matches the picture.
void PaintBackground()
{
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) SetPixel(x, y, Background(x, y));
    TakeSnapshot();
}

// The highest bit of a glyph row is its leftmost pixel: column 0 tests 0x80 and column 7 tests
// 0x01.
bool Ink(int height, int code, int col, int row)
{
    return FontGlyph(height, code)[row] & (0x80 >> col);
}

// What a pixel must become under each raster function; any other mode, such as 0, simply replaces
// it. With old 10 and colour 6, mode 8 gives 2, mode 16 gives 14 and mode 24 gives 12.
int Combine(int mode, int old, int colour)
{
    switch (mode) {
    case 8: return old & colour;
    case 16: return old | colour;
    case 24: return old ^ colour;
    }
    return colour;
}

// ---- text manager ----

TEST_F(ToolsTextTest, PanelShowsTheColourItemsInTheirColours)
{
    // An item stands on the menu colour unless its own colour is the same, which would make it
    // invisible. It then gets grey (7), or white (15) when the menu itself is grey. The two items
    // are decided separately, as the last case shows.
    struct Case { int menuBack, fore, back, foreBg, backBg; } cases[] = {
        {4, 0, 15, 4, 4},
        {4, 4, 2, 7, 4},     // the text colour is the menu colour: grey behind it
        {7, 7, 7, 15, 15},   // on a grey menu: white
        {1, 9, 1, 1, 7},
    };
    // The panel belongs to the window and not to the page, so with the page scrolled by 50 every
    // expected line moves down by 50.
    for (int top : {0, 50})
        for (const Case& c : cases) {
            StartEditor("");
            ed.viewTop = static_cast<int16_t>(top);
            ed.menuBackColor = static_cast<int16_t>(c.menuBack);
            ed.textForeColor = static_cast<int16_t>(c.fore);
            ed.textBackColor = static_cast<int16_t>(c.back);
            // No keys are given: the manager throws while it waits for the first one and leaves
            // the panel standing for the checks.
            EXPECT_THROW(TextManager(), OutOfKeys);
            Box b = PixelsOtherThan(15);
            EXPECT_EQ(b.x1, 10);
            EXPECT_EQ(b.y1, top + 10);
            EXPECT_EQ(b.x2, 220);
            EXPECT_EQ(b.y2, top + 64);
            // Item k is at y 20 + 8k; its 21st character is a blank.
            int y = top + 20;
            EXPECT_EQ(At(26 + 8 * 20, y), c.foreBg) << c.menuBack << " " << c.fore;
            EXPECT_EQ(At(26 + 8 * 20, y + 8), c.backBg) << c.menuBack << " " << c.back;
            // The other three items have no colour of their own and keep the plain menu
            // background.
            for (int k = 2; k < 5; k++) EXPECT_EQ(At(26 + 8 * 20, y + 8 * k), c.menuBack);
            // The first glyph of each colour item is in its colour.
            for (int row = 0; row < 8; row++)
                for (int col = 0; col < 8; col++)
                    if (Ink(8, 'S', col, row)) {
                        ASSERT_EQ(At(26 + col, y + row), c.fore);
                        ASSERT_EQ(At(26 + col, y + 8 + row), c.back);
                    }
        }
}

// The fields stand in the order of the menu items, so item k, reached with k Downs, sets field k.
struct Settings { int fore, back, height, gap, mode; };

TEST_F(ToolsTextTest, ManagerSetsTheFiveFields)
{
    // Starting values that differ from what a plain Enter gives in the height, gap and mode items,
    // so that a setting written by mistake, or not written at all, is noticed.
    const Settings start{2, 3, 14, 7, 16};
    // The height and mode panels open on their first entry, not on the current value: a plain
    // Enter turns 14 into 8 and 16 into 0. Up from the first entry wraps to the last, so mode
    // becomes 24, and Up then Down is back at 8. The gap is limited to 50, so 99 gives 50. Esc
    // keeps the old value.
    struct Case { const char* keys; Settings want; } cases[] = {
        {"<Enter>9<Enter>", {9, 3, 14, 7, 16}},
        {"<Enter><Up><Left><Enter>", {13, 3, 14, 7, 16}},   // 2 -> 14 -> 13
        {"<Down><Enter>5<Enter>", {2, 5, 14, 7, 16}},
        {"<Down*2><Enter><Enter>", {2, 3, 8, 7, 16}},
        {"<Down*2><Enter><Down*2><Enter>", {2, 3, 16, 7, 16}},
        {"<Down*2><Enter><Up><Down><Enter>", {2, 3, 8, 7, 16}},
        {"<Down*2><Enter><Esc>", {2, 3, 14, 7, 16}},
        {"<Down*3><Enter><Enter>", {2, 3, 14, 1, 16}},      // the default is 1, not 7
        {"<Down*3><Enter>25<Enter>", {2, 3, 14, 25, 16}},
        {"<Down*3><Enter>99<Enter>", {2, 3, 14, 50, 16}},
        {"<Down*4><Enter><Enter>", {2, 3, 14, 7, 0}},
        {"<Down*4><Enter><Down><Enter>", {2, 3, 14, 7, 8}},
        {"<Down*4><Enter><Up><Enter>", {2, 3, 14, 7, 24}},
        {"<Down*4><Enter><Esc>", {2, 3, 14, 7, 16}},
        {"<Esc>", {2, 3, 14, 7, 16}},
    };
    for (const Case& c : cases) {
        StartEditor(c.keys);
        // Set after StartEditor, which begins a fresh editor for each case.
        ed.textForeColor = static_cast<int16_t>(start.fore);
        ed.textBackColor = static_cast<int16_t>(start.back);
        ed.textFontHeight = static_cast<int16_t>(start.height);
        ed.textLetterGap = static_cast<int16_t>(start.gap);
        ed.textDrawMode = static_cast<int16_t>(start.mode);
        auto before = Screen();
        TextManager();
        EXPECT_EQ(ed.textForeColor, c.want.fore) << c.keys;
        EXPECT_EQ(ed.textBackColor, c.want.back) << c.keys;
        EXPECT_EQ(ed.textFontHeight, c.want.height) << c.keys;
        EXPECT_EQ(ed.textLetterGap, c.want.gap) << c.keys;
        EXPECT_EQ(ed.textDrawMode, c.want.mode) << c.keys;
        EXPECT_EQ(Differences(before, 319), 0) << c.keys;   // panels and prompts gone
    }
}

TEST_F(ToolsTextTest, HeightAndModePanelsStandOverTheMainPanel)
{
    // The last column and line of each panel, counted from the top of the window. Its top left
    // corner is at (20, 20), inside the main panel.
    struct Case { const char* keys; int right, bottom; } cases[] = {
        {"<Down*2><Enter>", 176, 59},
        {"<Down*4><Enter>", 156, 67},
    };
    for (int top : {0, 30})
        for (const Case& c : cases) {
            StartEditor(c.keys);
            ed.viewTop = static_cast<int16_t>(top);
            EXPECT_THROW(TextManager(), OutOfKeys);
            EXPECT_EQ(At(20, top + 20), 12) << c.keys;
            EXPECT_EQ(At(c.right - 1, top + 22), 0) << c.keys;   // inner dark edge
            for (int x = 20; x <= c.right; x++)
                ASSERT_EQ(At(x, top + c.bottom), 0) << c.keys << " " << x;
            EXPECT_EQ(At(c.right + 1, top + c.bottom), c.bottom <= 64 ? 4 : 15) << c.keys;
        }
}

// ---- writing: the cells ----

struct CellCase { const char* name; int height, mode, fore, back; };
// The test library finds this by the argument's type. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class ToolsTextCellTest : public ToolsTest, public ::testing::WithParamInterface<CellCase> {};

// Works out every pixel of the page: inside the two cells the picture combined with the text or
// background colour, elsewhere the picture as it was. As the whole page is compared, the
// flickering text cursor may not leave a trace either.
TEST_P(ToolsTextCellTest, CharactersCombineWithThePicture)
{
    const CellCase& c = GetParam();
    StartEditor("Ab<Esc>");
    PaintBackground();
    // 41 is no multiple of eight, so the cells do not line up with the screen's groups of eight
    // pixels.
    ed.cursorX = 41;
    ed.cursorY = 60;
    ed.textFontHeight = static_cast<int16_t>(c.height);
    ed.textDrawMode = static_cast<int16_t>(c.mode);
    ed.textForeColor = static_cast<int16_t>(c.fore);
    ed.textBackColor = static_cast<int16_t>(c.back);
    WriteText();
    int wrong = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) {
            int want = Background(x, y);
            // Means something only inside the two cells. Left of them the division rounds towards
            // zero and gives 0 for columns 34 to 40 too, so the range check below must come before
            // its use.
            int cell = (x - 41) / 8;
            if (x >= 41 && x < 57 && y >= 60 && y < 60 + c.height) {
                bool ink = Ink(c.height, cell == 0 ? 'A' : 'b', (x - 41) % 8, y - 60);
                want = Combine(c.mode, want, ink ? c.fore : c.back);
            }
            // Each wrong pixel is counted, because the count goes up before it is compared, but
            // only the first five are reported.
            if (At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << "," << y << ") is " << At(x, y) << ", expected "
                              << want;
        }
    EXPECT_EQ(wrong, 0);
}

// The four raster functions and the three font heights each occur at least once.
INSTANTIATE_TEST_SUITE_P(
    Text, ToolsTextCellTest,
    ::testing::Values(CellCase{"StartValues", 8, 0, 0, 15},
                      CellCase{"FourteenAnd", 14, 8, 9, 6},
                      CellCase{"SixteenOr", 16, 16, 4, 1},
                      CellCase{"SixteenXor", 16, 24, 15, 3},
                      CellCase{"EightXor", 8, 24, 5, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsTextTest, XorTypedTwiceAtOnePlaceRestoresThePicture)
{
    // Left takes the position back over the first A, so the second one falls on the same cell. XOR
    // with the same colour twice cancels out, for the glyph (6) as for its background (9).
    StartEditor("A<Left>A<Esc>");
    PaintBackground();
    ed.cursorX = 40;
    ed.textDrawMode = 24;
    ed.textForeColor = 6;
    ed.textBackColor = 9;
    auto before = Screen();
    WriteText();
    EXPECT_EQ(Differences(before), 0);
}

// ---- writing: where the characters go ----

struct Cell { int x, y; char code; };
// One script and the cells it must leave. The closing Esc is added by the test. The gap is the
// extra space between characters, so they follow each other at 8 + gap columns.
struct PlaceCase {
    const char* name;
    int x, y, height, gap;
    const char* keys;
    std::vector<Cell> cells;   // in the order they are drawn
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ToolsTextPlaceTest : public ToolsTest, public ::testing::WithParamInterface<PlaceCase> {};

// Black glyphs on yellow cells on the white page, so each cell shows whole.
TEST_P(ToolsTextPlaceTest, CharactersLandWhereThePositionSays)
{
    const PlaceCase& c = GetParam();
    StartEditor(std::string(c.keys) + "<Esc>");
    ed.cursorX = static_cast<int16_t>(c.x);
    ed.cursorY = static_cast<int16_t>(c.y);
    ed.textFontHeight = static_cast<int16_t>(c.height);
    ed.textLetterGap = static_cast<int16_t>(c.gap);
    ed.textBackColor = 14;
    // The expected picture of the whole screen, since text may run on past the page up to column
    // 639. Right of the page the screen starts black.
    std::vector<int> want(640 * 350);
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) want[y * 640 + x] = x < 320 ? 15 : 0;
    // Painted in the order of the list, so a later cell covers an earlier one: in
    // EnterOnTheLastLine the B replaces the A.
    for (const Cell& cell : c.cells)
        for (int row = 0; row < c.height; row++)
            for (int col = 0; col < 8; col++) {
                int x = cell.x + col, y = cell.y + row;
                // Must come before the write below, which would otherwise go outside the vector.
                ASSERT_TRUE(x < 640 && y < 350) << "the case draws off the screen";
                want[y * 640 + x] = Ink(c.height, cell.code, col, row) ? 0 : 14;
            }
    WriteText();
    int wrong = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            if (At(x, y) != want[y * 640 + x] && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << "," << y << ") is " << At(x, y) << ", expected "
                              << want[y * 640 + x];
    EXPECT_EQ(wrong, 0);
}

// One cell for each character, with x moving on by step: 159, 170, 181 for "ABC" with step 11.
std::vector<Cell> Row(int x, int y, int step, const std::string& text)
{
    std::vector<Cell> cells;
    for (char ch : text) cells.push_back({x, y, ch}), x += step;
    return cells;
}

// The first list is taken by value, so the copy can grow and be returned.
std::vector<Cell> Join(std::vector<Cell> a, const std::vector<Cell>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Text, ToolsTextPlaceTest,
    ::testing::Values(
        PlaceCase{"EightApart", 159, 100, 8, 0, "ABC", Row(159, 100, 8, "ABC")},
        PlaceCase{"GapOfThree", 159, 100, 8, 3, "ABC", Row(159, 100, 11, "ABC")},
        PlaceCase{"EnterToTheStartColumn", 40, 100, 14, 0, "AB<Enter>C",
                  Join(Row(40, 100, 8, "AB"), {{40, 114, 'C'}})},
        PlaceCase{"EnterOnTheLastLine", 40, 342, 8, 0, "A<Enter>B", {{40, 342, 'A'}, {40, 342, 'B'}}},
        PlaceCase{"LeftRefusesColumnZero", 8, 100, 8, 0, "<Left>A", {{8, 100, 'A'}}},
        PlaceCase{"LeftToColumnOne", 9, 100, 8, 0, "<Left>A", {{1, 100, 'A'}}},
        PlaceCase{"RightBelowThePageEdge", 310, 100, 8, 0, "<Right>A", {{318, 100, 'A'}}},
        PlaceCase{"RightAtThePageEdge", 311, 100, 8, 0, "<Right>A", {{311, 100, 'A'}}},
        PlaceCase{"UpRefusesLineZero", 50, 16, 16, 0, "<Up>A", {{50, 16, 'A'}}},
        PlaceCase{"UpToLineOne", 50, 17, 16, 0, "<Up>A", {{50, 1, 'A'}}},
        PlaceCase{"DownAndBack", 50, 100, 14, 0, "<Down*2><Up>A", {{50, 114, 'A'}}},
        PlaceCase{"OtherKeysDoNothing", 50, 100, 8, 0, "<Bksp><Tab><0xFF><F1><Home><Del>A",
                  {{50, 100, 'A'}}},
        PlaceCase{"HighCodes", 50, 100, 8, 0, "<0xDB><0xFE><0x20>", Row(50, 100, 8, "\xDB\xFE ")},
        // 42 cells from 300 reach 635; the 43rd would pass 639 and goes to the next line.
        PlaceCase{"WrapsAtTheScreenEdge", 300, 100, 14, 0, "<A*43>",
                  Join(Row(300, 100, 8, std::string(42, 'A')), {{300, 114, 'A'}})},
        PlaceCase{"WrapWithAGap", 300, 100, 8, 10, "<B*20>",
                  Join(Row(300, 100, 18, std::string(19, 'B')), {{300, 108, 'B'}})},
        PlaceCase{"NoWrapBelowTheScreen", 300, 340, 8, 0, "<A*45>",
                  Row(300, 340, 8, std::string(42, 'A'))},
        PlaceCase{"CellPastTheBottomIsNotTaken", 50, 340, 16, 0, "AB<Up>C", {{50, 324, 'C'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- writing: the text cursor and the end ----

std::vector<int> seen;          // the watched pixel after each drawing operation
// The hook takes no arguments, so what it reads has to go into a variable outside the test. Pixel
// (163, 103) lies inside the cursor's first cell, which starts at (159, 100).
void WatchPixel() { seen.push_back(TheMachine().vram[103][163]); }

TEST_F(ToolsTextTest, CursorCellFlickersBlackRedWhiteOverItsPicture)
{
    StartEditor("");
    FillBox(159, 100, 166, 107, 2);
    // Gives the watched pixel a colour of its own, so that the restored picture differs from the
    // cursor's black, red and white and from the fill around it.
    SetPixel(163, 103, 9);
    auto before = Screen();
    // The list outlives a single test run, so old entries are removed first. The watch is set only
    // after the picture is painted, or that drawing would be recorded too.
    seen.clear();
    SetTestDrawingWatch(WatchPixel);
    EXPECT_THROW(WriteText(), OutOfKeys);
    // Taken off at once, so that drawing after this point no longer adds to the list.
    SetTestDrawingWatch(nullptr);
    // An ASSERT and not an EXPECT, because copying eight entries from a shorter list would read
    // past its end.
    ASSERT_GE(seen.size(), 8u);
    std::vector<int> cycles(seen.begin(), seen.begin() + 8);
    // Two full rounds: black, red, white, and then the picture's own 9 put back.
    EXPECT_EQ(cycles, (std::vector<int>{0, 4, 15, 9, 0, 4, 15, 9}));
    EXPECT_EQ(Differences(before), 0);   // the cell is back at every poll
}

TEST_F(ToolsTextTest, CursorCellAtTheBottomIsCutToTheScreen)
{
    StartEditor("");
    ed.cursorY = 345;
    ed.textFontHeight = 16;
    auto before = Screen();
    EXPECT_THROW(WriteText(), OutOfKeys);
    EXPECT_EQ(Differences(before), 0);
}

TEST_F(ToolsTextTest, WithoutRoomForTheCellTheCursorStaysOffAndTextStillComes)
{
    StartEditor("A<Esc>");
    // Marks the cell after the A, where the cursor would stand once the A is written.
    FillBox(167, 100, 174, 107, 2);
    FailNextResizes(1);
    WriteText();
    // The character itself must come out as usual, black on white.
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col++)
            ASSERT_EQ(At(159 + col, 100 + row), Ink(8, 'A', col, row) ? 0 : 15);
    EXPECT_TRUE(AllOf(167, 100, 174, 107, 2));   // the cursor's next cell is untouched
}

TEST_F(ToolsTextTest, AfterEscTheTextStaysForUndoAndTheMenuFontIsBack)
{
    StartEditor("Hi<Esc>");
    ed.textFontHeight = 16;
    WriteText();
    auto written = Screen();
    EXPECT_EQ(SelectedFontHeight(), 8);
    // The writer leaves the buffer at 1, unlike the shape tools, which leave it at 0.
    EXPECT_EQ(workImage.lastElement, 1);
    RestorePage();   // what U does
    // Restoring changes nothing, so the snapshot must already contain the text.
    EXPECT_EQ(Differences(written), 0);
    // Without this the check above would also pass if nothing had been written. The area is the
    // two cells of "Hi", 16 columns by 16 lines.
    EXPECT_FALSE(AllOf(159, 100, 174, 115, 15));
}

}  // namespace
