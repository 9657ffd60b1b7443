// Zoom on the test machine: the placement of the context, the overview and magnified
// views at their screen areas, the cursor cell's moves and wrap, the pans and their
// clamps, the colour picker's place, Esc writing back and q keeping the page.
#include <set>
#include <tuple>
#include <utility>
#include "core/commands.h"
#include "tests/tools_fixture.h"

namespace {

using Cell = std::pair<int, int>;

struct ZoomTest : ToolsTest {
    // The page in a pattern of all colours, taken as the snapshot the command restores.
    static int PageColour(int x, int y) { return (x * 7 + y * 3 + x / 5) % 16; }
    void PatternPage()
    {
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++) SetPixel(x, y, PageColour(x, y));
        TakeSnapshot();
    }
    // Runs the command until the keys run out while it waits in its loop.
    static void ZoomUntilKeysRunOut()
    {
        try {
            ZoomIn();
            FAIL() << "the zoom ended by itself";
        } catch (const OutOfKeys&) {
        }
    }
    static const Machine& M() { return TheMachine(); }
};

// The box moved 22 keys right and down stands at (50, 50): 15 steps of 1, 7 of 5.
const char* const kBoxAt50 = "<Right*22><Down*22><Enter>";

struct PaintCase {
    const char* name;
    const char* keys;       // after the box is placed at (50, 50)
    std::set<Cell> cells;   // cells painted in drawColor
};
void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class ZoomPaintTest : public ZoomTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(ZoomPaintTest, EscWritesThePaintedCellsAndNothingElse)
{
    const PaintCase& c = GetParam();
    StartEditor(std::string(kBoxAt50) + c.keys);
    ed.drawColor = 2;
    auto before = Screen();
    ZoomIn();
    for (const Cell& cell : c.cells) EXPECT_EQ(At(50 + cell.first, 50 + cell.second), 2);
    EXPECT_EQ(Differences(before, 319), static_cast<int>(c.cells.size()));
    EXPECT_EQ(M().displayStartX, 0);
    EXPECT_EQ(M().displayStartY, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomPaintTest,
    ::testing::Values(
        // The starting cell is painted before the first key is read.
        PaintCase{"EscAtOnce", "<Esc>", {{14, 14}}},
        PaintCase{"RightPaintsEachCell", "<Right*3><Esc>", {{14, 14}, {15, 14}, {16, 14}, {17, 14}}},
        PaintCase{"DownPaintsEachCell", "<Down*2><Esc>", {{14, 14}, {14, 15}, {14, 16}}},
        PaintCase{"NonDrawPaintsNothing", "n<Right*3><Esc>", {{14, 14}}},
        PaintCase{"ThirtyRightsComeBack", "n<Right*30>n<Esc>", {{14, 14}}},
        PaintCase{"LeftFromOneWrapsToThirty", "n<Left*14>n<Esc>", {{14, 14}, {30, 14}}},
        PaintCase{"RightFromThirtyWrapsToOne", "n<Right*17>n<Esc>", {{14, 14}, {1, 14}}},
        PaintCase{"UpFromOneWrapsToThirty", "n<Up*14>n<Esc>", {{14, 14}, {14, 30}}},
        PaintCase{"DownFromThirtyWrapsToOne", "n<Down*17>n<Esc>", {{14, 14}, {14, 1}}},
        PaintCase{"HomeUpLeft", "n<Home>n<Esc>", {{14, 14}, {13, 13}}},
        PaintCase{"PgUpUpRight", "n<PgUp>n<Esc>", {{14, 14}, {15, 13}}},
        PaintCase{"EndDownLeft", "n<End>n<Esc>", {{14, 14}, {13, 15}}},
        PaintCase{"PgDnDownRight", "n<PgDn>n<Esc>", {{14, 14}, {15, 15}}},
        PaintCase{"DiagonalWrapsBoth", "n<PgDn*17>n<Esc>", {{14, 14}, {1, 1}}},
        PaintCase{"LowerQLeavesThePage", "<Right*3>q", {}},
        PaintCase{"UpperQLeavesThePage", "<Down*3>Q", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PanCase {
    const char* name;
    const char* keys;
    int dx, dy;   // the block's place in the context after the pans
};
void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }

class ZoomPanTest : public ZoomTest, public ::testing::WithParamInterface<PanCase> {};

// From the square at (50, 50) the context starts at (36, 36) with dx = dy = 14; after
// the pans the cursor cell (14, 14) stands for page pixel (36+dx+14, 36+dy+14).
TEST_P(ZoomPanTest, PansMoveTheBlockByTensClampedToTheContext)
{
    const PanCase& c = GetParam();
    StartEditor(std::string(kBoxAt50) + c.keys + "c2<Enter><Esc>");
    auto before = Screen();
    ZoomIn();
    EXPECT_EQ(At(64, 64), 0);   // painted in drawColor before the first key
    EXPECT_EQ(At(50 + c.dx, 50 + c.dy), 2);
    EXPECT_EQ(Differences(before, 319), 2);
    EXPECT_EQ(ed.drawColor, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomPanTest,
    ::testing::Values(PanCase{"Right", "6", 24, 14}, PanCase{"RightTwiceStopsAt29", "66", 29, 14},
                      PanCase{"RightThriceStays29", "666", 29, 14}, PanCase{"Left", "4", 4, 14},
                      PanCase{"LeftStopsAt0", "444", 0, 14}, PanCase{"Up", "8", 14, 4},
                      PanCase{"Down", "2", 14, 24}, PanCase{"UpLeft", "7", 4, 4},
                      PanCase{"UpRight", "9", 24, 4}, PanCase{"DownLeft", "1", 4, 24},
                      PanCase{"DownRight", "3", 24, 24}, PanCase{"DownRightClamped", "33", 29, 29},
                      PanCase{"ClampedThenBack", "664", 19, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, APanTakesTheColourUnderTheCursorAndChangesNoPixel)
{
    StartEditor(std::string(kBoxAt50) + "6<Down*10><Esc>");
    FillBox(70, 60, 90, 70, 5);
    TakeSnapshot();
    auto before = Screen();
    ZoomIn();
    // After the pan the cursor cell is page pixel (74, 64), inside the block: the
    // cursor paints colour 5, visible only where it leaves the block.
    EXPECT_EQ(At(64, 64), 0);
    for (int y = 71; y <= 74; y++) EXPECT_EQ(At(74, y), 5) << y;
    EXPECT_EQ(Differences(before, 319), 5);
}

struct PlaceCase {
    const char* name;
    const char* keys;   // places the 32 x 32 box
    int selLeft, selTop, ox, oy;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ZoomPlaceTest : public ZoomTest, public ::testing::WithParamInterface<PlaceCase> {};

// The overview shows the 60 x 60 context, the magnified view the 30 x 30 block inside
// the square, five screen pixels a page pixel, framed in the work area the window shows.
TEST_P(ZoomPlaceTest, ViewsShowTheContextAndTheBlock)
{
    const PlaceCase& c = GetParam();
    StartEditor(std::string(c.keys) + "<Enter>");
    PatternPage();
    auto before = Screen();
    ZoomUntilKeysRunOut();
    ASSERT_EQ(ed.selLeft, c.selLeft);
    ASSERT_EQ(ed.selTop, c.selTop);
    EXPECT_EQ(Differences(before, 319), 0);   // the selection outline is gone
    EXPECT_EQ(M().displayStartX, 320);
    EXPECT_EQ(M().displayStartY, 150);
    int dx = c.selLeft - c.ox, dy = c.selTop - c.oy;
    int cursorX = 336 + dx + 14, cursorY = 161 + dy + 14;
    for (int j = 0; j < 60; j++) {
        for (int i = 0; i < 60; i++) {
            int x = 336 + i, y = 161 + j;
            bool outline = (x == 336 + dx || x == 367 + dx) && y >= 161 + dy && y <= 192 + dy;
            outline = outline || ((y == 161 + dy || y == 192 + dy) && x >= 336 + dx && x <= 367 + dx);
            if (outline) continue;
            // Right of the page the context holds the work area, filled first.
            int page = c.ox + i < 320 ? PageColour(c.ox + i, c.oy + j) : 4;
            int expected = x == cursorX && y == cursorY ? 0 : page;
            ASSERT_EQ(At(x, y), expected) << "overview " << i << "," << j;
        }
    }
    for (int j = 1; j <= 30; j++)
        for (int i = 1; i <= 30; i++) {
            int expected = i == 14 && j == 14 ? 0 : PageColour(c.selLeft + i, c.selTop + j);
            for (int p = 0; p < 25; p++)
                ASSERT_EQ(At(5 * i + 410 + p % 5, 5 * j + 155 + p / 5), expected) << "cell " << i << "," << j;
        }
    EXPECT_EQ(At(336 + dx, 161 + dy), 10);   // the dashed outline starts with a dash
    // Raised frames: light menuBackColor + 8 top left, black bottom right.
    for (auto [x1, y1, x2, y2] : {std::tuple{334, 159, 397, 222}, {333, 158, 398, 223},
                                  {413, 158, 566, 311}, {412, 157, 567, 312}}) {
        EXPECT_EQ(At(x1, y1), 12) << x1;
        EXPECT_EQ(At(x2, y2), 0) << x2;
    }
    EXPECT_EQ(At(320, 150), 4);
    EXPECT_EQ(At(639, 349), 4);
}

// Esc at once writes the starting cell, page pixel (selLeft + 14, selTop + 14), and
// the rest of the context unchanged.
TEST_P(ZoomPlaceTest, EscWritesTheStartingCellBack)
{
    const PlaceCase& c = GetParam();
    StartEditor(std::string(c.keys) + "<Enter><Esc>");
    PatternPage();
    ed.drawColor = PageColour(c.selLeft + 14, c.selTop + 14) ^ 8;
    auto before = Screen();
    ZoomIn();
    EXPECT_EQ(At(c.selLeft + 14, c.selTop + 14), ed.drawColor);
    EXPECT_EQ(Differences(before, 319), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomPlaceTest,
    ::testing::Values(PlaceCase{"Middle", "<Right*22><Down*22>", 50, 50, 36, 36},
                      // At the top left corner the block starts at page pixel (1, 1).
                      PlaceCase{"TopLeftCorner", "", 0, 0, 0, 0},
                      PlaceCase{"NearTheTop", "<Right*10><Down*5>", 10, 5, 0, 0},
                      // At the bottom the context is moved up to end on line 349.
                      PlaceCase{"Bottom", "<Down*60>", 0, 318, 0, 290},
                      PlaceCase{"BottomRight", "<Down*60><Right*60>", 288, 318, 274, 290},
                      PlaceCase{"JustAboveTheShift", "<Down*50>", 0, 290, 0, 276}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, ColourPickerStandsOverTheWorkAreaWhereverThePageIsScrolled)
{
    StartEditor("<Enter>c");
    ed.viewTop = 100;
    ZoomUntilKeysRunOut();
    EXPECT_EQ(M().displayStartY, 150);
    EXPECT_EQ(At(350, 161), 12);   // the picker's frame
    EXPECT_EQ(At(370, 181), 5);    // swatch 5: second row, second column
    EXPECT_EQ(At(364, 234), 12);   // the title box round "Select a Cursor Color"
    EXPECT_EQ(At(544, 253), 0);
    EXPECT_EQ(At(366, 236), 4);
}

TEST_F(ZoomTest, ColourPickerPutsTheWorkAreaBackAndSetsDrawColor)
{
    StartEditor("<Enter>q");
    ZoomIn();
    auto plain = Screen();
    StartEditor("<Enter>c<Enter>q");
    ZoomIn();
    int wrong = 0;
    auto now = Screen();
    for (int y = 150; y < 350; y++)
        for (int x = 320; x < 640; x++) wrong += now[y * 640 + x] != plain[y * 640 + x];
    EXPECT_EQ(wrong, 0);
    StartEditor("<Enter>c<Right><Enter>q");
    ZoomIn();
    EXPECT_EQ(ed.drawColor, 1);
}

TEST_F(ZoomTest, LeavingShowsTheScrolledWindowAgain)
{
    StartEditor("<Enter>q");
    ed.viewTop = 120;
    ZoomIn();
    EXPECT_EQ(M().displayStartX, 0);
    EXPECT_EQ(M().displayStartY, 120);
}

TEST_F(ZoomTest, EscInTheSelectionEndsWithThePageUnchanged)
{
    StartEditor("<Right*5><Esc>");
    auto before = Screen();
    ZoomIn();
    EXPECT_EQ(Differences(before, 319), 0);
    EXPECT_EQ(ed.selLeft, kCancelledSelection);
    EXPECT_EQ(M().displayStartX, 0);
}

TEST_F(ZoomTest, NoMemoryShowsTheErrorBeforeThePan)
{
    StartEditor("<Enter>");
    // Room for the selection's edges (12,008 bytes) but not for the views (64,008).
    ImageBuffer hog = MakeBuffer(1, 0, kMemoryCeiling - MemoryInUse() - 30000 - 1);
    ZoomUntilKeysRunOut();
    EXPECT_EQ(M().displayStartX, 0);
    EXPECT_EQ(At(14, 14), 12);   // the error box at window position (20, 20)
}

TEST_F(ZoomTest, NoMemoryLeavesThePageAsItWas)
{
    StartEditor("<Enter><Enter>");
    auto before = Screen();
    ImageBuffer hog = MakeBuffer(1, 0, kMemoryCeiling - MemoryInUse() - 30000 - 1);
    ZoomIn();
    EXPECT_EQ(Differences(before, 319), 0);
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_EQ(M().displayStartX, 0);
}

// A code 8 left by a failed help backup is silent; it must not stop the zoom.
TEST_F(ZoomTest, ALeftOverSilentCodeDoesNotStopTheZoom)
{
    StartEditor(std::string(kBoxAt50) + "<Esc>");
    ed.errorCode = 8;
    ed.drawColor = 3;
    ZoomIn();
    EXPECT_EQ(At(64, 64), 3);
}

}  // namespace
