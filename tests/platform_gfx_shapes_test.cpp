// Tests of ellipses and flood fills: the angle and aspect conventions, closed outlines,
// and fills that end and fill the whole 4-connected area on hostile pictures and tiles.
#include <gtest/gtest.h>
#include <deque>
#include "tests/platform_gfx_support.h"

namespace {

using GfxEllipseTest = GfxTest;
using GfxFillTest = GfxTest;

// 360 / kDeg is about 6.2801, some 0.003 short of a full turn, so an outline drawn to that angle
// is the harder one to close.
constexpr double kDeg = 57.324;   // the editor's degrees-to-radians divisor

// The bounding box of all pixels of a colour.
struct Box {
    // Starts inside out, so the first pixel found sets all four sides. With no pixel, count stays
    // 0 and x1 is greater than x2.
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1, count = 0;
};
Box BoxOf(int colour) {
    Box b;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            if (GfxTest::At(x, y) == colour) {
                b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
                b.count++;
            }
    return b;
}

// An aspect up to 1 keeps rx at the radius and scales ry by it; above 1, ry is the radius and rx
// is divided by it. Results are rounded: 100 / (999 / 55) is 5.505 and gives 6, while 10 / 55 is
// 0.18 and leaves a flat line with ry 0.
TEST_F(GfxEllipseTest, AspectRulesGiveTheHalfAxes) {
    struct Case {
        int radius;
        double aspect;
        int rx, ry;
    };
    const Case cases[] = {
        {10, 1.0, 10, 10},           {10, kDefaultAspect, 10, 7},   {10, 50.0 / 55, 10, 9},
        {10, 2.0, 5, 10},            {100, 999.0 / 55, 6, 100},     {110, 1.0 / 55, 110, 2},
        {10, 1.0 / 55, 10, 0},       {0, 1.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.aspect);
        // Each case needs an empty screen, since BoxOf would join this outline with the one
        // before.
        StartTestMachine();
        ASSERT_TRUE(DrawEllipse(200, 150, c.radius, 12, 0, 6.283185307179586, c.aspect));
        Box b = BoxOf(12);
        EXPECT_EQ(b.x1, 200 - c.rx);
        EXPECT_EQ(b.x2, 200 + c.rx);
        EXPECT_EQ(b.y1, 150 - c.ry);
        EXPECT_EQ(b.y2, 150 + c.ry);
    }
    StartTestMachine();
    DrawEllipse(50, 50, 10, 3);   // the default aspect when none is given
    EXPECT_EQ(BoxOf(3).y1, 43);
}

TEST_F(GfxEllipseTest, NegativeRadiusIsRejectedAndRadiusZeroPlotsTheCentre) {
    EXPECT_FALSE(DrawEllipse(100, 100, -1, 5));
    EXPECT_EQ(BoxOf(5).count, 0);
    EXPECT_TRUE(DrawEllipse(100, 100, 0, 5));
    EXPECT_EQ(BoxOf(5).count, 1);
    EXPECT_EQ(At(100, 100), 5);
}

TEST_F(GfxEllipseTest, QuarterArcFrom90To180RunsFromTheTopToTheLeft) {
    DrawEllipse(100, 100, 10, 4, 90 / kDeg, 180 / kDeg, 1.0);
    EXPECT_EQ(At(100, 90), 4);    // top
    EXPECT_EQ(At(90, 100), 4);    // left
    Box b = BoxOf(4);
    EXPECT_EQ(b.x1, 90);
    EXPECT_EQ(b.x2, 100);
    EXPECT_EQ(b.y1, 90);
    EXPECT_EQ(b.y2, 100);
    // The two end pixels alone would give the same box, so the count shows that the arc between
    // them is drawn.
    EXPECT_GT(b.count, 12);
}

// 4.3 and 1.2 radians are about 246 and 69 degrees. A start greater than the end runs on through
// 0, so the arc passes the bottom (270) and the right (0) and misses the top (90) and the left
// (180).
TEST_F(GfxEllipseTest, ArcsRunCounterClockwiseAndWrapPastZero) {
    // the planets' rim: from the lower left through the bottom and right to upper right
    DrawEllipse(300, 200, 40, 6, 4.3, 1.2, 1.0);
    EXPECT_EQ(At(340, 200), 6);   // right
    EXPECT_EQ(At(300, 240), 6);   // bottom
    EXPECT_EQ(At(300, 160), 0);   // top
    EXPECT_EQ(At(260, 200), 0);   // left
    // the same angles the other way round: the upper left part only
    StartTestMachine();
    DrawEllipse(300, 200, 40, 6, 1.2, 4.3, 1.0);
    EXPECT_EQ(At(340, 200), 0);
    EXPECT_EQ(At(300, 240), 0);
    EXPECT_EQ(At(300, 160), 6);
    EXPECT_EQ(At(260, 200), 6);
}

TEST_F(GfxEllipseTest, FullOutlinesAreClosedAgainstA4ConnectedFill) {
    const double aspects[] = {0.05, 0.3, 0.5, kDefaultAspect, 0.9, 1.0, 1.3, 2.0, 5.0};
    const double ends[] = {6.283185307179586, 360 / kDeg};
    for (double aspect : aspects)
        for (double end : ends)
            for (int r = 1; r <= 60; r += 3) {
                StartTestMachine();
                DrawEllipse(320, 175, r, 1, 0, end, aspect);
                // Starts at the centre with the outline as its border; a gap would let the fill
                // spread over the rest of the screen and reach the corner.
                FloodFill(320, 175, 2, 1);
                // The loop below mirrors columns about x = 320, pairing 310 with 330; 260 to 380
                // covers the largest radius used, 58.
                ASSERT_EQ(At(0, 0), 0) << "leak at radius " << r << " aspect " << aspect;
                // the outline is symmetric about both axes
                for (int y = 0; y < 350; y++)
                    for (int x = 260; x <= 380; x++)
                        ASSERT_EQ(At(x, y) == 1, At(640 - x, y) == 1) << r << " " << aspect;
            }
}

TEST_F(GfxEllipseTest, OutlinesAreCutAtTheScreenEdges) {
    DrawEllipse(0, 0, 300, 7, 0, 6.283185307179586, 1.0);
    EXPECT_EQ(At(300, 0), 7);
    EXPECT_EQ(At(0, 300), 7);
    EXPECT_TRUE(DrawEllipse(20000, -20000, 30000, 7));   // huge and far away: ends
}

// ---- fills ----

// The 4-connected area around (x, y) of pixels that pass the test, worked out
// independently of the fill operations.
std::vector<bool> AreaAround(int x, int y, bool (*inside)(int colour, int key), int key) {
    // Breadth-first search over the screen, where key is the border for NotBorder and the area's
    // own colour for SameColour. The start must be on the screen, because At() reads the screen
    // memory without a range check.
    std::vector<bool> in(640 * 350);
    if (!inside(GfxTest::At(x, y), key)) return in;
    std::deque<std::pair<int, int>> todo{{x, y}};
    in[y * 640 + x] = true;
    while (!todo.empty()) {
        auto [px, py] = todo.front();
        todo.pop_front();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            int nx = px + s[0], ny = py + s[1];
            if (nx < 0 || nx >= 640 || ny < 0 || ny >= 350 || in[ny * 640 + nx]) continue;
            if (!inside(GfxTest::At(nx, ny), key)) continue;
            // Marked when queued, not when taken out, so no pixel enters the queue twice.
            in[ny * 640 + nx] = true;
            todo.push_back({nx, ny});
        }
    }
    return in;
}
bool NotBorder(int colour, int border) { return colour != border; }
bool SameColour(int colour, int own) { return colour == own; }

// A maze-like picture: random walls of the border colour, sparse enough to leave
// large winding areas, with the area pixels in several colours.
void PaintWalls(uint32_t seed, int border, int density) {
    Machine& m = TheMachine();
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) {
            seed = seed * 1664525u + 1013904223u;
            // density is not quite a percentage: the top byte runs to 255, so remainders below 56
            // come up three times and the others twice. A density of 45 thus makes about 135 of
            // 256 pixels walls, or 53 per cent.
            int r = int(seed >> 24) % 100;
            m.vram[y][x] = r < density ? border : uint8_t((seed >> 8) % 3 + 5);
        }
}

// Builds 4 bytes per row, plane 0 first, with the leftmost pixel in bit 7. In "12345678" the odd
// digits have bit 0 set, which gives 0xAA. A row needs 8 hex digits; on a shorter one std::stoi
// throws.
std::string Tile(const std::vector<std::string>& rows) {
    std::string t;
    for (const std::string& row : rows) {
        for (int p = 0; p < 4; p++) {
            int byte = 0;
            for (int c = 0; c < 8; c++)
                if (std::stoi(row.substr(c, 1), nullptr, 16) & (1 << p)) byte |= 0x80 >> c;
            t += char(byte);
        }
    }
    return t;
}

TEST_F(GfxFillTest, FloodFillFillsTheWholeAreaUpToTheBorder) {
    const int densities[] = {0, 20, 35, 45};
    const int fills[] = {9, 3, 5};   // 5 is also a colour inside the area; 3 the border
    for (int density : densities)
        for (int fill : fills) {
            SCOPED_TRACE(testing::Message() << density << " " << fill);
            StartTestMachine();
            PaintWalls(density * 7 + fill, 3, density);
            // The random picture may have a wall here, and a fill that starts on the border does
            // nothing.
            SetPixel(100, 100, 6);
            std::vector<uint8_t> before = Screen();
            // Worked out before the fill, since filling with 5 or 3 makes the area look like its
            // surroundings afterwards.
            std::vector<bool> area = AreaAround(100, 100, NotBorder, 3);
            FloodFill(100, 100, fill, 3);
            for (int i = 0; i < 640 * 350; i++)
                ASSERT_EQ(At(i % 640, i / 640), area[i] ? fill : before[i]) << i;
        }
}

TEST_F(GfxFillTest, FloodFillFromTheBorderOrOffTheScreenDoesNothing) {
    PaintWalls(1, 3, 30);
    SetPixel(10, 10, 3);
    std::vector<uint8_t> before = Screen();
    FloodFill(10, 10, 9, 3);
    FloodFill(-1, 10, 9, 3);
    FloodFill(10, 350, 9, 3);
    EXPECT_EQ(Screen(), before);
}

TEST_F(GfxFillTest, TiledFillPaintsTheTileAlignedToTheScreen) {
    // one row of colours 1..8 gives the bytes 0xAA 0x66 0x1E 0x01
    EXPECT_EQ(Tile({"12345678"}), std::string("\xAA\x66\x1E\x01"));
    DrawBox(13, 20, 40, 30, 15);
    FloodFillTiled(20, 25, Tile({"12345678"}), 15);
    // The tile column is x % 8, not the distance from the box: x = 14 shows column 6, colour 7,
    // and colour 1 falls on x = 16.
    EXPECT_EQ(Row(13, 25, 28), "F78123456781234567812345678F");
    EXPECT_EQ(Row(13, 19, 3), "000");
}

TEST_F(GfxFillTest, TiledFillEndsAndFillsCompletelyOnHostileTiles) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"the border colour in the tile", {"33333333", "35353535"}},
        {"the area's own colour", {"55555555"}},
        {"all border", {"33333333"}},
        {"area and border colours mixed", {"56565656", "65656565", "33335555"}},
        {"sixteen rows",
         {"01234567", "89ABCDEF", "33333333", "55555555", "66666666", "77777777", "12121212",
          "3F3F3F3F", "00000000", "FFFFFFFF", "35353535", "53535353", "01010101", "12345678",
          "87654321", "ABABABAB"}},
        {"three rows", {"01234567", "76543210", "35353535"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int density : {0, 30, 42}) {
            StartTestMachine();
            PaintWalls(density + 1, 3, density);
            SetPixel(321, 177, 5);
            std::vector<uint8_t> before = Screen();
            std::vector<bool> area = AreaAround(321, 177, NotBorder, 3);
            std::string tile = Tile(c.rows);
            int rows = int(c.rows.size());
            FloodFillTiled(321, 177, tile, 3);
            for (int y = 0; y < 350; y++)
                for (int x = 0; x < 640; x++) {
                    // Tile rows repeat by y % rows from the top of the screen: at the start pixel
                    // (321, 177) a three-row tile shows row 0, column 1. Pixels painted in the
                    // border colour must count as filled, not as walls.
                    int want = area[y * 640 + x]
                                   ? std::stoi(c.rows[y % rows].substr(x % 8, 1), nullptr, 16)
                                   : before[y * 640 + x];
                    ASSERT_EQ(At(x, y), want) << x << "," << y << " density " << density;
                }
        }
    }
}

TEST_F(GfxFillTest, TiledFillWithAnEmptyTileDoesNothing) {
    std::vector<uint8_t> before = Screen();
    FloodFillTiled(10, 10, "", 3);
    FloodFillTiled(10, 10, "\x01\x02\x03", 3);   // not even one whole row
    EXPECT_EQ(Screen(), before);
}

TEST_F(GfxFillTest, FillUntilOtherFillsTheAreaOfOneColour) {
    // Each entry is the function, the colour and the result wanted on 5. Anding 5 with 7 leaves 5,
    // so filled pixels look like unfilled ones and the fill must still end; or with 2 gives 7, a
    // colour also found outside the area.
    const int functions[][3] = {{kReplace, 9, 9}, {kXor, 9, 5 ^ 9}, {kAnd, 7, 5}, {kOr, 2, 7}};
    for (const auto& f : functions) {
        SCOPED_TRACE(f[0]);
        StartTestMachine();
        PaintWalls(f[0] + 3, 3, 25);   // areas of 5, 6 and 7 between walls of 3
        SetPixel(200, 200, 5);
        std::vector<uint8_t> before = Screen();
        std::vector<bool> area = AreaAround(200, 200, SameColour, 5);
        FillUntilOther(f[0], f[1], 200, 200);
        for (int i = 0; i < 640 * 350; i++)
            ASSERT_EQ(At(i % 640, i / 640), area[i] ? f[2] : before[i]) << i;
    }
}

TEST_F(GfxFillTest, FillUntilOtherDoesNothingOnAPixelOfTheColour) {
    FillBox(0, 0, 639, 349, 4);
    std::vector<uint8_t> before = Screen();
    // Xor with 4 would turn this area to 0, so the unchanged screen shows that the start pixel's
    // colour decides, whatever the function.
    FillUntilOther(kXor, 4, 10, 10);
    FillUntilOther(kReplace, 4, 10, 10);
    FillUntilOther(kReplace, 1, 700, 10);
    EXPECT_EQ(Screen(), before);
    FillUntilOther(kReplace, 1, 639, 349);   // the whole screen is one area
    EXPECT_EQ(BoxOf(1).count, 640 * 350);
}

}  // namespace
