// Flood fills: up to a border colour (solid or tiled) and through one colour. Each
// walks the 4-connected area span by span with an explicit stack and a visited mask,
// so it ends on any picture and any tile and reaches every pixel of the area.
#include <cstring>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

struct Seed {
    int16_t x, y;
};

// Which pixels belong to the area: those not of the border colour, or those of the
// area's own colour.
struct AreaRule {
    bool byBorder;
    uint8_t colour;
    bool Inside(uint8_t c) const { return byBorder ? c != colour : c == colour; }
};

// Walks the area around (x, y) and calls paint(y, x1, x2) once for every span of it;
// each pixel is painted once, the area judged by the colours before painting.
template <typename Paint>
void WalkArea(int x, int y, AreaRule rule, Paint paint) {
    static std::vector<uint8_t> visited(kScreenWidth * kScreenHeight);
    static std::vector<Seed> stack;
    Machine& m = TheMachine();
    if (!OnScreen(x, y) || !rule.Inside(m.vram[y][x])) return;
    std::memset(visited.data(), 0, visited.size());
    auto open = [&](int px, int py) {
        return !visited[py * kScreenWidth + px] && rule.Inside(m.vram[py][px]);
    };
    stack.clear();
    stack.push_back({int16_t(x), int16_t(y)});
    while (!stack.empty()) {
        Seed s = stack.back();
        stack.pop_back();
        if (!open(s.x, s.y)) continue;
        int x1 = s.x, x2 = s.x;
        while (x1 > 0 && open(x1 - 1, s.y)) x1--;
        while (x2 < kScreenWidth - 1 && open(x2 + 1, s.y)) x2++;
        std::memset(&visited[s.y * kScreenWidth + x1], 1, x2 - x1 + 1);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= kScreenHeight) continue;
            bool inRun = false;
            for (int nx = x1; nx <= x2; nx++) {
                bool o = open(nx, ny);
                if (o && !inRun) stack.push_back({int16_t(nx), int16_t(ny)});
                inRun = o;
            }
        }
        paint(s.y, x1, x2);
    }
}

}  // namespace

void FloodFill(int x, int y, int colour, int border) {
    ChangedArea area;
    Machine& m = TheMachine();
    WalkArea(x, y, {true, uint8_t(border & 15)}, [&](int py, int x1, int x2) {
        std::memset(&m.vram[py][x1], colour & 15, x2 - x1 + 1);
        area.Add(x1, py, x2, py);
    });
    FinishDrawing(area);
}

// Tile rows are 4 bytes (planes 1, 2, 4, 8), bit 7 = column 0; pixel (x, y) takes row
// y mod rows and column x mod 8, so the tile lines up with the screen.
void FloodFillTiled(int x, int y, const std::string& tile, int border) {
    ChangedArea area;
    int rows = int(tile.size() / 4);
    if (rows > 0) {
        std::vector<uint8_t> colours(rows * 8);
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < 8; c++)
                for (int p = 0; p < 4; p++)
                    if (uint8_t(tile[r * 4 + p]) & (0x80 >> c)) colours[r * 8 + c] |= 1 << p;
        Machine& m = TheMachine();
        WalkArea(x, y, {true, uint8_t(border & 15)}, [&](int py, int x1, int x2) {
            const uint8_t* row = &colours[(py % rows) * 8];
            for (int px = x1; px <= x2; px++) m.vram[py][px] = row[px & 7];
            area.Add(x1, py, x2, py);
        });
    }
    FinishDrawing(area);
}

void FillUntilOther(int function, int colour, int x, int y) {
    ChangedArea area;
    Machine& m = TheMachine();
    if (OnScreen(x, y) && m.vram[y][x] != (colour & 15)) {
        WalkArea(x, y, {false, m.vram[y][x]}, [&](int py, int x1, int x2) {
            for (int px = x1; px <= x2; px++)
                m.vram[py][px] = Combine(function, m.vram[py][px], colour);
            area.Add(x1, py, x2, py);
        });
    }
    FinishDrawing(area);
}
