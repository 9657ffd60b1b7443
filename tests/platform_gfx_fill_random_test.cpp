// The three fills against a plain 4-neighbour flood on many random pictures (walls,
// boxes and lines, dots and little squares, spiral mazes, noise of few colours, bytes
// above 15) with random tiles, colours, raster functions and starting points. Several
// fills run one after another on the same screen, each compared with the flood of the
// screen it found, pixel for pixel and in the area it reports as changed.
#include <gtest/gtest.h>
#include <random>
#include "tests/platform_gfx_support.h"

namespace {

constexpr int kW = 640, kH = 350;

// The pixels reached from (x, y) through 4-neighbours that pass inside(colour),
// judged on the screen as it is before the fill.
template <typename Inside>
std::vector<bool> Flood(const std::vector<uint8_t>& screen, int x, int y, Inside inside) {
    std::vector<bool> in(kW * kH);
    if (x < 0 || x >= kW || y < 0 || y >= kH || !inside(screen[y * kW + x])) return in;
    std::vector<int> todo{y * kW + x};
    in[y * kW + x] = true;
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        int px = i % kW, py = i / kW;
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= kW || n[1] < 0 || n[1] >= kH) continue;
            int j = n[1] * kW + n[0];
            if (in[j] || !inside(screen[j])) continue;
            in[j] = true;
            todo.push_back(j);
        }
    }
    return in;
}

// Pictures: each paints the whole screen from the random source.
void Walls(std::mt19937& rng, int border) {
    int density = int(rng() % 50);
    Machine& m = TheMachine();
    for (auto& row : m.vram)
        for (uint8_t& px : row) px = int(rng() % 100) < density ? border : uint8_t(rng() % 3 + 5);
}

void BoxesAndLines(std::mt19937& rng, int border) {
    FillBox(0, 0, kW - 1, kH - 1, int(rng() % 16));
    for (int i = int(rng() % 60); i > 0; i--) {
        int x1 = int(rng() % kW), y1 = int(rng() % kH), x2 = int(rng() % kW), y2 = int(rng() % kH);
        int colour = rng() % 2 ? border : int(rng() % 16);
        switch (rng() % 3) {
            case 0: DrawLine(x1, y1, x2, y2, colour); break;
            case 1: DrawBox(x1, y1, x2, y2, colour); break;
            default: FillBox(x1, y1, x1 + int(rng() % 40), y1 + int(rng() % 30), colour); break;
        }
    }
}

void Dots(std::mt19937& rng, int border) {
    FillBox(0, 0, kW - 1, kH - 1, int(rng() % 16));
    int stepX = int(rng() % 9) + 2, stepY = int(rng() % 7) + 2;
    for (int y = int(rng() % stepY); y < kH; y += stepY)
        for (int x = int(rng() % stepX); x < kW; x += stepX)
            if (rng() % 4) FillBox(x, y, x + int(rng() % 4), y + int(rng() % 2), border);
}

// A wall winding inwards from its outer top left corner, one corridor between turns.
void Spiral(std::mt19937& rng, int border) {
    FillBox(0, 0, kW - 1, kH - 1, int(rng() % 16));
    int pitch = int(rng() % 5) + 2;
    int left = int(rng() % 60), top = int(rng() % 40);
    int right = kW - 1 - int(rng() % 60), bottom = kH - 1 - int(rng() % 40);
    int x = left, y = top;
    top += pitch;
    for (;;) {
        if (right - x < pitch) break;
        DrawLine(x, y, right, y, border), x = right;
        if (bottom - y < pitch) break;
        DrawLine(x, y, x, bottom, border), y = bottom;
        if (x - left < pitch) break;
        DrawLine(x, y, left, y, border), x = left;
        if (y - top < pitch) break;
        DrawLine(x, y, x, top, border), y = top;
        left += pitch, top += pitch, right -= pitch, bottom -= pitch;
    }
}

void FewColours(std::mt19937& rng, int) {
    int colours = int(rng() % 3) + 2;
    Machine& m = TheMachine();
    for (auto& row : m.vram)
        for (uint8_t& px : row) px = uint8_t(rng() % colours);
}

// Bytes no adapter pixel has (16-255), among them the border colour with high bits
// added: the fills compare whole bytes.
void HighBytes(std::mt19937& rng, int border) {
    const uint8_t values[] = {uint8_t(border), uint8_t(border | 0x80), uint8_t(border | 0x10), 0xFF, 0x85, 6};
    Machine& m = TheMachine();
    for (auto& row : m.vram)
        for (uint8_t& px : row) px = rng() % 3 ? values[rng() % 6] : uint8_t(rng() % 16 + 16);
}

using PictureFn = void (*)(std::mt19937&, int);
const PictureFn kPictures[] = {Walls, BoxesAndLines, Dots, Spiral, FewColours, HighBytes};
constexpr int kKinds = int(std::size(kPictures));

// A start point: mostly anywhere, sometimes on an edge or a corner of the screen.
std::pair<int, int> StartPoint(std::mt19937& rng) {
    int x = int(rng() % kW), y = int(rng() % kH);
    switch (rng() % 6) {
        case 0: x = rng() % 2 ? 0 : kW - 1; break;
        case 1: y = rng() % 2 ? 0 : kH - 1; break;
        default: break;
    }
    return {x, y};
}

struct FillRandomTest : GfxTest {
    // The expected screen and changed area: area pixels take want(x, y, old colour).
    template <typename Want>
    static void Expect(const std::vector<uint8_t>& before, const std::vector<bool>& area,
                       Want want) {
        std::vector<uint8_t> expected = before;
        struct {
            int x1 = kW, y1 = kH, x2 = -1, y2 = -1;
            void Add(int x, int y) {
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
        } box;
        for (int i = 0; i < kW * kH; i++)
            if (area[i]) {
                expected[i] = uint8_t(want(i % kW, i / kW, before[i]));
                box.Add(i % kW, i / kW);
            }
        std::vector<uint8_t> now = Screen();
        for (int i = 0; i < kW * kH && now != expected; i++)
            ASSERT_EQ(int(now[i]), int(expected[i])) << "at " << i % kW << "," << i / kW;
        MachineChanges c = TakeChanges();
        if (box.x2 < 0) {
            EXPECT_GT(c.x1, c.x2) << "nothing changed, but an area was marked";
        } else {
            EXPECT_EQ(c.x1, box.x1);
            EXPECT_EQ(c.y1, box.y1);
            EXPECT_EQ(c.x2, box.x2);
            EXPECT_EQ(c.y2, box.y2);
        }
    }
};

TEST_F(FillRandomTest, FloodFillMatchesA4NeighbourFlood) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; round++) {
        int border = int(rng() % 16);
        kPictures[round % kKinds](rng, border);
        for (int n = 0; n < 3; n++) {
            auto [x, y] = StartPoint(rng);
            int colour = int(rng() % 32);   // the colour and border are taken modulo 16
            int b = rng() % 4 ? border : int(rng() % 16) + 16 * int(rng() % 2);
            SCOPED_TRACE(testing::Message() << "round " << round << " fill " << n << " at " << x
                                            << "," << y << " colour " << colour << " border " << b);
            std::vector<uint8_t> before = Screen();
            std::vector<bool> area = Flood(before, x, y, [&](int c) { return c != (b & 15); });
            TakeChanges();
            FloodFill(x, y, colour, b);
            Expect(before, area, [&](int, int, int) { return colour & 15; });
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(FillRandomTest, TiledFillMatchesA4NeighbourFlood) {
    std::mt19937 rng(12);
    for (int round = 0; round < 60; round++) {
        int border = int(rng() % 16);
        kPictures[round % kKinds](rng, border);
        for (int n = 0; n < 3; n++) {
            auto [x, y] = StartPoint(rng);
            int rows = int(rng() % 16) + 1;
            std::string tile(size_t(rows) * 4 + rng() % 4, '\0');   // a part row is left over
            for (size_t i = 0; i < tile.size(); i++) tile[i] = char(rng());
            for (int r = 0; r < rows; r++)   // some rows all of the border colour
                if (rng() % 4 == 0)
                    for (int p = 0; p < 4; p++) tile[r * 4 + p] = char(border >> p & 1 ? 0xFF : 0);
            SCOPED_TRACE(testing::Message() << "round " << round << " fill " << n << " at " << x
                                            << "," << y << " rows " << rows);
            std::vector<uint8_t> before = Screen();
            std::vector<bool> area = Flood(before, x, y, [&](int c) { return c != border; });
            TakeChanges();
            FloodFillTiled(x, y, tile, border);
            Expect(before, area, [&](int px, int py, int) {
                int r = py % rows, colour = 0;
                for (int p = 0; p < 4; p++)
                    if (uint8_t(tile[r * 4 + p]) & (0x80 >> (px % 8))) colour |= 1 << p;
                return colour;
            });
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(FillRandomTest, FillUntilOtherMatchesA4NeighbourFlood) {
    std::mt19937 rng(13);
    for (int round = 0; round < 60; round++) {
        kPictures[round % kKinds](rng, int(rng() % 16));
        for (int n = 0; n < 3; n++) {
            auto [x, y] = StartPoint(rng);
            int function = int(rng() % 4) * 8, colour = int(rng() % 32);
            SCOPED_TRACE(testing::Message() << "round " << round << " fill " << n << " at " << x
                                            << "," << y << " function " << function
                                            << " colour " << colour);
            std::vector<uint8_t> before = Screen();
            int own = before[y * kW + x];
            std::vector<bool> area;
            if (own != (colour & 15)) area = Flood(before, x, y, [&](int c) { return c == own; });
            else area.assign(kW * kH, false);
            TakeChanges();
            FillUntilOther(function, colour, x, y);
            Expect(before, area, [&](int, int, int old) {
                int c = colour & 15;
                return function == kAnd ? old & c : function == kOr ? old | c : function == kXor ? old ^ c : c;
            });
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
