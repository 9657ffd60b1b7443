// Paint fill, the fill manager and the pattern editor on the test machine: the three
// rules, the fence right of the page, tiles, the fool's background, the menus and the
// tile bytes of the grid.
#include "core/commands.h"
#include "tests/tools_fixture.h"
#include "tools/tool_support.h"

namespace {

using ToolsFillTest = ToolsTest;

// A black outline (100, 50)-(200, 150) on the white page, the cursor inside.
void DrawFrame()
{
    DrawBox(100, 50, 200, 150, 0, -1);
    SetPixel(159, 100, 0);   // the cursor has painted the drawing colour
}

// The tile colour of screen pixel (x, y) for a tile of the given rows.
int TileColour(const std::string& tile, int x, int y)
{
    int rows = static_cast<int>(tile.size()) / 4, r = y % rows, bit = 7 - x % 8, c = 0;
    for (int p = 0; p < 4; p++)
        if (static_cast<unsigned char>(tile[4 * r + p]) >> bit & 1) c |= 1 << p;
    return c;
}

// ---- paint fill ----

TEST_F(ToolsFillTest, RuleOneRecolorsTheCursorPixelAndFillsToTheBorder)
{
    StartEditor();
    DrawFrame();
    ed.fillColor = 2;   // border = drawing colour = 0
    PaintFill();
    EXPECT_TRUE(AllOf(101, 51, 199, 149, 2));   // the cursor pixel too
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x1, 100);
    EXPECT_EQ(b.x2, 200);
    EXPECT_EQ(b.count, 101 * 101);
}

TEST_F(ToolsFillTest, BorderColourUnderTheCursorIsSetBeforeTheFill)
{
    // Fill colour 15 on white: only the recoloured cursor pixel shows the step.
    for (int draw : {0, 5}) {
        StartEditor();
        ed.drawColor = ed.borderColor = static_cast<int16_t>(draw);
        ed.fillColor = 9;
        DrawBox(100, 50, 200, 150, draw, -1);
        SetPixel(159, 100, draw);
        PaintFill();
        EXPECT_TRUE(AllOf(101, 51, 199, 149, 9)) << draw;
    }
    // Rule 3 skips the step: the cursor pixel is its own area.
    StartEditor();
    DrawFrame();
    ed.fillRule = 3;
    ed.fillColor = 2;
    PaintFill();
    EXPECT_EQ(At(159, 100), 2);
    EXPECT_EQ(At(158, 100), 15);
}

TEST_F(ToolsFillTest, FenceStopsTheFillAtTheRightEdgeAndTurnsBlack)
{
    // A region open to the right, bordered in red: without the fence the fill would
    // run on into the black columns right of the page.
    for (int right : {319, 199}) {
        StartEditor();
        ed.pageRight = static_cast<int16_t>(right);
        FillBox(right + 1, 0, 639, 349, 0);   // the loop keeps this black
        DrawLine(150, 50, right, 50, 4, -1);
        DrawLine(150, 150, right, 150, 4, -1);
        DrawLine(150, 50, 150, 150, 4, -1);
        ed.cursorX = 170;
        ed.borderColor = 4;
        ed.drawColor = 1;
        ed.fillColor = 2;
        auto before = Screen();
        PaintFill();
        EXPECT_TRUE(AllOf(151, 51, right, 149, 2)) << right;
        EXPECT_TRUE(AllOf(right + 1, 0, 639, 349, 0)) << right;
        EXPECT_EQ(Differences(before), (right - 150) * 99) << right;
    }
}

TEST_F(ToolsFillTest, RuleThreeFillsTheStartColourOnly)
{
    StartEditor();
    FillBox(120, 80, 180, 120, 4);
    DrawLine(140, 80, 140, 120, 6, -1);   // splits the red area
    ed.cursorX = 150;
    ed.fillRule = 3;
    ed.fillColor = 2;
    auto before = Screen();
    PaintFill();
    EXPECT_TRUE(AllOf(141, 80, 180, 120, 2));
    EXPECT_TRUE(AllOf(120, 80, 139, 120, 4));
    EXPECT_EQ(Differences(before), 40 * 41);
}

TEST_F(ToolsFillTest, FillsThatChangeNothing)
{
    // Rule 3 on a pixel that already has the fill colour.
    StartEditor();
    ed.fillRule = 3;
    ed.fillColor = 15;
    auto before = Screen();
    PaintFill();
    EXPECT_EQ(Differences(before), 0);
    // Rule 2 without a pattern: only the fence comes and goes.
    StartEditor();
    DrawFrame();
    ed.fillRule = 2;
    ed.drawColor = 1;
    before = Screen();
    PaintFill();
    EXPECT_EQ(Differences(before), 0);
}

struct TileCase {
    const char* name;
    std::string tile;
    int border;
};
// The case by its name in test output.
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }


class ToolsTiledFillTest : public ToolsTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(ToolsTiledFillTest, FillsTheWholeAreaWithTheTile)
{
    const TileCase& c = GetParam();
    StartEditor();
    DrawBox(100, 50, 200, 150, c.border, -1);
    ed.drawColor = 1;
    SetPixel(159, 100, 1);
    ed.borderColor = static_cast<int16_t>(c.border);
    ed.fillRule = 2;
    ed.fillPattern = c.tile;
    PaintFill();
    for (int y = 51; y <= 149; y++)
        for (int x = 101; x <= 199; x++)
            ASSERT_EQ(At(x, y), TileColour(c.tile, x, y)) << x << "," << y;
    EXPECT_EQ(At(99, 100), 15);
    EXPECT_EQ(At(100, 100), c.border);
}

INSTANTIATE_TEST_SUITE_P(
    Fill, ToolsTiledFillTest,
    ::testing::Values(
        // columns 1..8 in colours 1..8
        TileCase{"EightColours", std::string("\xAA\x66\x1E\x01", 4), 0},
        // two rows: 0 and 15 in stripes, with the border colour 0 in the tile
        TileCase{"ContainsTheBorder", std::string("\x0F\x0F\x0F\x0F\xF0\xF0\xF0\xF0", 8), 0},
        // all white on a white area: nothing seems to change, yet it ends
        TileCase{"SameAsTheArea", std::string("\xFF\xFF\xFF\xFF", 4), 0},
        // all border colour 4
        TileCase{"AllBorder", std::string("\x00\x00\xFF\x00", 4), 4},
        // sixteen rows of varied colours
        TileCase{"SixteenRows",
                 [] {
                     std::string t;
                     for (int r = 0; r < 16; r++)
                         for (int p = 0; p < 4; p++) t += static_cast<char>(r * 37 + p * 91);
                     return t;
                 }(),
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsFillTest, FillRunsUnderTheFoolAndSavesItsNewBackground)
{
    StartEditor();
    ResizeBuffer(foolFrames, 0, 11500);
    ed.foolOn = -1;
    ed.foolX = 250;
    ed.viewTop = 10;
    CaptureImage(250, 60, 300, 115, foolFrames, 9800);   // the white page under it
    FillBox(250, 60, 300, 115, 0);                       // the fool, all black here
    ed.cursorX = 20;
    ed.cursorY = 20;
    ed.drawColor = 1;
    ed.fillColor = 2;
    PaintFill();
    EXPECT_TRUE(AllOf(0, 0, 319, 349, 2));   // the fool did not stop the fill
    PutImage(400, 0, foolFrames, 9800, kPutCopy);
    EXPECT_TRUE(AllOf(400, 0, 450, 55, 2));
}

// ---- fill manager ----

TEST_F(ToolsFillTest, FillManagerSetsColoursAndRule)
{
    struct Case { const char* keys; int fill, border, rule; } cases[] = {
        {"<Enter>5<Enter>", 5, 0, 1},
        {"<Enter><Up><Left><Enter>", 15, 0, 1},                  // 0 -> 12 -> 15
        {"<Down><Enter>9<Enter>", 0, 9, 1},
        {"<Down*2><Enter><Down><Enter>", 0, 0, 2},
        {"<Down*2><Enter><Up><Enter>", 0, 0, 3},
        {"<Down*2><Enter><Esc>", 0, 0, 1},
        {"<Esc>", 0, 0, 1},
    };
    for (const Case& c : cases) {
        StartEditor(c.keys);
        auto before = Screen();
        FillManager();
        EXPECT_EQ(ed.fillColor, c.fill) << c.keys;
        EXPECT_EQ(ed.borderColor, c.border) << c.keys;
        EXPECT_EQ(ed.fillRule, c.rule) << c.keys;
        EXPECT_EQ(Differences(before, 319), 0) << c.keys;
    }
}

TEST_F(ToolsFillTest, ColourItemsStandOutOnTheirOwnColour)
{
    struct Case { int back, fill, border, fillBg, borderBg; } cases[] = {
        {4, 0, 0, 4, 4},
        {4, 4, 2, 15, 4},
        {15, 15, 15, 4, 4},
    };
    for (const Case& c : cases) {
        StartEditor("");
        ed.menuBackColor = static_cast<int16_t>(c.back);
        ed.fillColor = static_cast<int16_t>(c.fill);
        ed.borderColor = static_cast<int16_t>(c.border);
        EXPECT_THROW(FillManager(), OutOfKeys);   // the menu waits
        // The bottom row of the first glyph cell is background.
        EXPECT_EQ(At(25, 20 + 7), c.fillBg);
        EXPECT_EQ(At(25, 28 + 7), c.borderBg);
        EXPECT_EQ(At(25, 36 + 7), c.back);
    }
}

// ---- pattern editor ----

// F, the fourth item, the row count, then the editing keys.
std::string Editor(const std::string& rows, const std::string& keys)
{
    return "<Down*3><Enter>" + rows + "<Enter>" + keys;
}

std::string Paint(int colour) { return "c" + std::to_string(colour) + "<Enter><Enter>"; }

TEST_F(ToolsFillTest, TileBytesOfColumnsInColoursOneToEight)
{
    std::string keys;
    for (int c = 1; c <= 8; c++) keys += Paint(c) + "<Right>";
    StartEditor(Editor("1", keys + "f"));
    auto before = Screen();
    FillManager();
    EXPECT_EQ(ed.fillPattern, std::string("\xAA\x66\x1E\x01", 4));
    EXPECT_EQ(Differences(before, 319), 0);
}

TEST_F(ToolsFillTest, TileOfOneRow)
{
    // Colours 10 to 15 are reached with the picker's arrows: 15 is Up, Left from 0.
    std::string white = "c<Up><Left><Enter>";
    for (int i = 0; i < 8; i++) white += "<Enter><Right>";
    StartEditor(Editor("1", white + "<Esc>"));
    FillManager();
    EXPECT_EQ(ed.fillPattern, std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(patternGrid[8][1], 15);

    for (int c = 1; c <= 8; c++) patternGrid[c][1] = 0;
    StartEditor(Editor("1", "F"));
    FillManager();
    EXPECT_EQ(ed.fillPattern, std::string(4, '\0'));
}

TEST_F(ToolsFillTest, BuildsRowsTopToBottom)
{
    StartEditor();
    for (int c = 1; c <= 8; c++)
        for (int r = 1; r <= 16; r++) patternGrid[c][r] = static_cast<int16_t>((c + r) % 16);
    std::string tile = BuildFillPattern(16);
    ASSERT_EQ(tile.size(), 64u);
    for (int r = 1; r <= 16; r++)
        for (int c = 1; c <= 8; c++)
            ASSERT_EQ(TileColour(tile, c - 1, r - 1), (c + r) % 16) << c << "," << r;
}

TEST_F(ToolsFillTest, CursorWrapsAroundTheGrid)
{
    // From (1, 1): Left reaches (8, 1); Home from (1, 1) reaches (8, n); Up from
    // row 1 reaches row n; Right from column 8 reaches column 1; PgDn from (8, n) (1, 1).
    struct Case { const char* keys; int column, row; } cases[] = {
        {"<Left>", 8, 1},
        {"<Home>", 8, 3},
        {"<Up>", 1, 3},
        {"<Left><Right>", 1, 1},
        {"<Down*3>", 1, 1},
        {"<Home><PgDn>", 1, 1},
        {"<PgUp>", 2, 3},
        {"<End>", 8, 2},
    };
    for (const Case& c : cases) {
        StartEditor(Editor("3", std::string(c.keys) + Paint(9) + "f"));
        FillManager();
        for (int col = 1; col <= 8; col++)
            for (int row = 1; row <= 16; row++)
                ASSERT_EQ(patternGrid[col][row], col == c.column && row == c.row ? 9 : 0)
                    << c.keys << " " << col << "," << row;
    }
}

TEST_F(ToolsFillTest, AbandonKeepsThePatternButNotTheGrid)
{
    StartEditor(Editor("2", Paint(3) + "a"));
    ed.fillPattern = "keep";
    FillManager();
    EXPECT_EQ(ed.fillPattern, "keep");
    EXPECT_EQ(patternGrid[1][1], 3);

    // Reopened, the painted cell shows again.
    AddTestKeys(Editor("2", ""));
    EXPECT_THROW(FillManager(), OutOfKeys);
    EXPECT_TRUE(AllOf(9 + 16, 9 + 17, 9 + 20, 9 + 21, 3));   // cell (1, 1) inside
    EXPECT_TRUE(AllOf(18 + 16, 9 + 17, 18 + 20, 9 + 21, 0));  // cell (2, 1)
}

TEST_F(ToolsFillTest, PanelShowsTheRowsInUseAndKeepsTheOthers)
{
    StartEditor();
    for (int c = 1; c <= 8; c++)
        for (int r = 1; r <= 16; r++) patternGrid[c][r] = static_cast<int16_t>(r % 16);
    // Two rows: the panel ends at line 20 + 9*2 + 6; rows 3.. are not shown.
    AddTestKeys(Editor("2", ""));
    ed.viewTop = 40;
    EXPECT_THROW(FillManager(), OutOfKeys);
    int t = 40;
    for (int c = 1; c <= 8; c++)
        for (int r = 1; r <= 2; r++)
            ASSERT_TRUE(AllOf(9 * c + 16, t + 9 * r + 17, 9 * c + 20, t + 9 * r + 21, r))
                << c << "," << r;
    EXPECT_EQ(At(50, t + 20 + 9 * 2 + 6), 0);         // the panel's dark bottom edge
    for (int c = 1; c <= 8; c++)   // no row 3 (colour 3): the menu shows there
        for (int x = 9 * c + 16; x <= 9 * c + 20; x++)
            for (int y = t + 9 * 3 + 17; y <= t + 9 * 3 + 21; y++) ASSERT_NE(At(x, y), 3);
    EXPECT_EQ(At(20, t + 20), ed.menuBackColor + 8);  // light top-left corner
    // Sixteen rows bring the hidden rows back.
    AddTestKeys(Editor("16", "f"));
    FillManager();
    EXPECT_EQ(ed.fillPattern.size(), 64u);
    for (int r = 1; r <= 16; r++) EXPECT_EQ(TileColour(ed.fillPattern, 0, r - 1), r % 16);
}

TEST_F(ToolsFillTest, CurrentCellIsRaisedAndPaintingShowsAtOnce)
{
    StartEditor(Editor("8", "<Right>" + Paint(6)));
    EXPECT_THROW(FillManager(), OutOfKeys);
    int x1 = 9 * 2 + 15, y1 = 9 + 16, x2 = 9 * 2 + 21, y2 = 9 + 22;
    EXPECT_EQ(At(x1, y1), ed.menuBackColor + 8);   // raised: light top and left
    EXPECT_EQ(At(x2, y2), 0);                      // dark bottom and right
    EXPECT_TRUE(AllOf(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 6));
    EXPECT_EQ(At(9 + 15, 9 + 16), 0);              // cell (1, 1) sunken
}

TEST_F(ToolsFillTest, PatternEditorReportsAFailedResize)
{
    StartEditor("<Down*3><Enter><Enter>");   // the key closes the error box
    ed.fillPattern = "keep";
    FailNextResizes(1);
    auto before = Screen();
    FillManager();
    EXPECT_EQ(ed.fillPattern, "keep");
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_EQ(Differences(before, 319), 0);
}

}  // namespace
