// Pixels, lines, boxes and filled boxes, plain and with raster functions. Lines take a
// 16-bit style: bit 15 decides the first pixel, and the pattern advances one bit per
// pixel along the line (a 0 bit leaves the pixel alone).
#include <algorithm>
#include <cstring>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

// The C library's fill: out of line, because the compiler's own inline fill for a
// row it knows to be short starts too slowly.
[[gnu::noinline]] void FillRow(uint8_t* row, int colour, size_t n) { std::memset(row, colour, n); }

// Visits the pixels of the line from (x1, y1) to (x2, y2) in order (Bresenham).
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
    x1 = Clamp16(x1), y1 = Clamp16(y1), x2 = Clamp16(x2), y2 = Clamp16(y2);
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        visit(x1, y1);
        if (x1 == x2 && y1 == y2) return;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

// The style pattern as it runs along a line: one bit per pixel, bit 15 first.
struct StylePattern {
    uint16_t bits;
    int next = 15;
    bool Take() {
        bool on = (bits >> next) & 1;
        next = (next + 15) & 15;
        return on;
    }
};

// A horizontal or vertical line as WalkLine would visit it, without stepping through
// the pixels off the screen one by one: the cursors and the flashing selection box
// draw these on every pass of the idle loop.
void StraightLine(Machine& m, ChangedArea& area, StylePattern& style, int x1, int y1,
                  int x2, int y2, int colour) {
    x1 = Clamp16(x1), y1 = Clamp16(y1), x2 = Clamp16(x2), y2 = Clamp16(y2);
    int sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    int n = std::abs(x2 - x1) + std::abs(y2 - y1) + 1;
    // The pixels i = first..last of the line lie on the screen.
    auto inside = [](int start, int step, int size, int n, int& first, int& last) {
        if (step == 0) {
            if (start < 0 || start >= size) first = 1, last = 0;
            return;
        }
        int a = step > 0 ? -start : start - (size - 1);   // steps to reach the screen
        int b = step > 0 ? size - 1 - start : start;     // steps to leave it
        first = std::max(first, a), last = std::min(last, b);
    };
    int first = 0, last = n - 1;
    inside(x1, sx, kScreenWidth, n, first, last);
    inside(y1, sy, kScreenHeight, n, first, last);
    if (first > last) {
        style.next = (style.next - n) & 15;
        return;
    }
    style.next = (style.next - first) & 15;
    uint8_t c = uint8_t(colour & 15);
    int drawnFirst = -1, drawnLast = -1;
    for (int i = first; i <= last; i++) {
        if (!style.Take()) continue;
        m.vram[y1 + sy * i][x1 + sx * i] = c;
        if (drawnFirst < 0) drawnFirst = i;
        drawnLast = i;
    }
    style.next = (style.next - (n - 1 - last)) & 15;
    if (drawnFirst >= 0) {
        area.Add(x1 + sx * drawnFirst, y1 + sy * drawnFirst);
        area.Add(x1 + sx * drawnLast, y1 + sy * drawnLast);
    }
}

void StyledLine(Machine& m, ChangedArea& area, StylePattern& style, int x1, int y1,
                int x2, int y2, int colour) {
    if (x1 == x2 || y1 == y2) {
        StraightLine(m, area, style, x1, y1, x2, y2, colour);
        return;
    }
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (style.Take()) PlotPixel(m, area, kReplace, colour, x, y);
    });
}

}  // namespace

void SetPixel(int x, int y, int colour) { SetPixelOp(kReplace, colour, x, y); }

int GetPixel(int x, int y) { return OnScreen(x, y) ? TheMachine().vram[y][x] : -1; }

void SetPixelOp(int function, int colour, int x, int y) {
    ChangedArea area;
    PlotPixel(TheMachine(), area, function, colour, x, y);
    FinishDrawing(area);
}

int GetPixelPlanes(int x, int y) { return OnScreen(x, y) ? TheMachine().vram[y][x] : 0; }

void DrawLine(int x1, int y1, int x2, int y2, int colour, int style) {
    ChangedArea area;
    StylePattern pattern{uint16_t(style)};
    StyledLine(TheMachine(), area, pattern, x1, y1, x2, y2, colour);
    FinishDrawing(area);
}

void DrawLineOp(int function, int colour, int x1, int y1, int x2, int y2) {
    ChangedArea area;
    Machine& m = TheMachine();
    if (y1 == y2) {   // a row: the same pixels, combined in one pass
        if (x1 > x2) std::swap(x1, x2);
        x1 = std::max(x1, 0), x2 = std::min(x2, kScreenWidth - 1);
        if (y1 >= 0 && y1 < kScreenHeight && x1 <= x2) {
            uint8_t* row = m.vram[y1];
            for (int x = x1; x <= x2; x++) row[x] = Combine(function, row[x], colour);
            area.Add(x1, y1, x2, y1);
        }
        FinishDrawing(area);
        return;
    }
    WalkLine(x1, y1, x2, y2, [&](int x, int y) { PlotPixel(m, area, function, colour, x, y); });
    FinishDrawing(area);
}

// The outline is one path: the style starts at the top left corner and runs clockwise
// (top edge rightwards, right edge down, bottom edge leftwards, left edge up), every
// pixel of the outline taking one bit, corners once.
void DrawBox(int x1, int y1, int x2, int y2, int colour, int style) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ChangedArea area;
    Machine& m = TheMachine();
    StylePattern pattern{uint16_t(style)};
    if (x1 == x2 || y1 == y2) {
        StyledLine(m, area, pattern, x1, y1, x2, y2, colour);
    } else {
        StyledLine(m, area, pattern, x1, y1, x2, y1, colour);
        StyledLine(m, area, pattern, x2, y1 + 1, x2, y2, colour);
        StyledLine(m, area, pattern, x2 - 1, y2, x1, y2, colour);
        if (y2 - 1 > y1) StyledLine(m, area, pattern, x1, y2 - 1, x1, y1 + 1, colour);
    }
    FinishDrawing(area);
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth - 1), y2 = std::min(y2, kScreenHeight - 1);
    ChangedArea area;
    if (x1 <= x2 && y1 <= y2) {
        Machine& m = TheMachine();
        for (int y = y1; y <= y2; y++) FillRow(&m.vram[y][x1], colour & 15, x2 - x1 + 1);
        area.Add(x1, y1, x2, y2);
    }
    FinishDrawing(area);
}
