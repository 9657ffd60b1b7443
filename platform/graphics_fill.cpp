// Flood fills: up to a border colour (solid or tiled) and through one colour. Each
// walks the 4-connected area span by span with an explicit stack and a mask of the
// pixels it may not enter, so it ends on any picture and any tile, reaches every
// pixel of the area, and costs little more per span than per pixel.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

// Which pixels belong to the area: those not of the border colour, or those of the
// area's own colour.
struct AreaRule {
    bool byBorder;
    uint8_t colour;
};

// The pixels the walk may not enter, one bit each (1: outside the area or already
// walked; bit x % 64 of word x / 64): rows of the screen with a closed word at either
// end, so the scans along a row stop without a bounds test.
constexpr int kRowWords = kScreenWidth / 64;
uint64_t closed[kScreenHeight][kRowWords + 2];

inline uint64_t* ClosedRow(int y) { return closed[y] + 1; }

// 8 pixels at a time: a byte of the xor with the colour is 0 where the pixel has it;
// the bytes' verdicts are gathered into 8 bits by one multiplication.
void CloseOutside(const Machine& m, AreaRule rule) {
    constexpr uint64_t kLow = 0x0101010101010101ULL, kHigh7 = 0x7F7F7F7F7F7F7F7FULL;
    uint64_t colour = kLow * rule.colour, flip = rule.byBorder ? 0xFF : 0;
    for (int y = 0; y < kScreenHeight; y++) {
        uint64_t* row = ClosedRow(y);
        const uint8_t* px = m.vram[y];
        for (int i = 0; i < kRowWords; i++) {
            uint64_t bits = 0;
            for (int k = 0; k < 8; k++) {
                uint64_t v;
                std::memcpy(&v, px + 64 * i + 8 * k, 8);
                v ^= colour;
                uint64_t other = ((((v & kHigh7) + kHigh7) | v) >> 7) & kLow;   // 1: not the colour
                bits |= (((other * 0x0102040810204080ULL) >> 56) ^ flip) << (8 * k);
            }
            row[i] = bits;
        }
        row[-1] = row[kRowWords] = ~uint64_t(0);
    }
}

// The first closed pixel of the row at or after x (the right end stops it).
inline int NextClosed(const uint64_t* row, int x) {
    if (uint64_t w = row[x >> 6] >> (x & 63)) return x + std::countr_zero(w);
    for (int i = (x >> 6) + 1;; i++)
        if (row[i]) return 64 * i + std::countr_zero(row[i]);
}

// The last closed pixel of the row at or before x (the left end stops it).
inline int LastClosed(const uint64_t* row, int x) {
    if (uint64_t w = row[x >> 6] << (63 - (x & 63))) return x - std::countl_zero(w);
    for (int i = (x >> 6) - 1;; i--)
        if (row[i]) return 64 * i + 63 - std::countl_zero(row[i]);
}

// The first open pixel of the row from x to limit, or limit + 1.
inline int NextOpen(const uint64_t* row, int x, int limit) {
    int found = limit + 1;
    if (uint64_t w = ~row[x >> 6] >> (x & 63)) found = x + std::countr_zero(w);
    else
        for (int i = (x >> 6) + 1; 64 * i <= limit; i++)
            if (~row[i]) {
                found = 64 * i + std::countr_zero(~row[i]);
                break;
            }
    return std::min(found, limit + 1);
}

// Closes the pixels x1..x2 of the row.
inline void CloseSpan(uint64_t* row, int x1, int x2) {
    int i1 = x1 >> 6, i2 = x2 >> 6;
    uint64_t first = ~uint64_t(0) << (x1 & 63), last = ~uint64_t(0) >> (63 - (x2 & 63));
    if (i1 == i2) {
        row[i1] |= first & last;
        return;
    }
    row[i1] |= first;
    for (int i = i1 + 1; i < i2; i++) row[i] = ~uint64_t(0);
    row[i2] |= last;
}

// Sets n bytes to v: short runs (most spans among small holes) without a call.
inline void SetBytes(uint8_t* p, int n, uint8_t v) {
    uint64_t w = 0x0101010101010101ULL * v;
    if (n > 16) std::memset(p, v, n);
    else if (n >= 8) std::memcpy(p, &w, 8), std::memcpy(p + n - 8, &w, 8);
    else if (n >= 4) std::memcpy(p, &w, 4), std::memcpy(p + n - 4, &w, 4);
    else if (n >= 2) std::memcpy(p, &w, 2), std::memcpy(p + n - 2, &w, 2);
    else if (n == 1) *p = v;
}

// A stretch of row y to look through: its row above or below (y - dy) holds the span
// x1..x2 that led here.
struct Stretch {
    int16_t y, x1, x2, dy;
};

// Walks the area around (x, y) and calls paint(y, x1, x2) once for every span of it;
// each pixel is painted once, the area judged by the colours before painting. Every
// span looks through the row it leads to and, back towards the row it came from, only
// past the ends of the span that led to it; the scans take 64 pixels a step.
template <typename Paint>
void WalkArea(int x, int y, AreaRule rule, Paint paint) {
    static std::vector<Stretch> stack(4096);
    size_t top = 0;
    // A stretch off the screen or with nothing open now is dropped at once: pixels
    // only ever close, so it would find nothing later either.
    auto push = [&](int sy, int x1, int x2, int dy) {
        if (sy < 0 || sy >= kScreenHeight || NextOpen(ClosedRow(sy), x1, x2) > x2) return;
        if (top == stack.size()) stack.resize(2 * top);
        stack[top++] = {int16_t(sy), int16_t(x1), int16_t(x2), int16_t(dy)};
    };
    Machine& m = TheMachine();
    if (!OnScreen(x, y)) return;
    if (rule.byBorder ? m.vram[y][x] == rule.colour : m.vram[y][x] != rule.colour) return;
    CloseOutside(m, rule);
    // The start is a span of its own; from it both neighbouring rows are looked through.
    {
        uint64_t* row = ClosedRow(y);
        int x1 = LastClosed(row, x) + 1, x2 = NextClosed(row, x) - 1;
        CloseSpan(row, x1, x2);
        paint(y, x1, x2);
        push(y + 1, x1, x2, 1);
        push(y - 1, x1, x2, -1);
    }
    while (top > 0) {
        Stretch s = stack[--top];
        uint64_t* row = ClosedRow(s.y);
        int px = NextOpen(row, s.x1, s.x2);
        while (px <= s.x2) {
            int x1 = px == s.x1 ? LastClosed(row, px) + 1 : px;
            int x2 = NextClosed(row, px) - 1;
            CloseSpan(row, x1, x2);
            paint(s.y, x1, x2);
            push(s.y + s.dy, x1, x2, s.dy);
            // Back towards the row it came from, where the span passes that row's span.
            if (x1 < s.x1 - 1) push(s.y - s.dy, x1, s.x1 - 2, -s.dy);
            if (x2 > s.x2 + 1) push(s.y - s.dy, s.x2 + 2, x2, -s.dy);
            px = NextOpen(row, x2 + 2, s.x2);
        }
    }
}

}  // namespace

void FloodFill(int x, int y, int colour, int border) {
    ChangedArea area;
    Machine& m = TheMachine();
    WalkArea(x, y, {true, uint8_t(border & 15)}, [&](int py, int x1, int x2) {
        SetBytes(&m.vram[py][x1], x2 - x1 + 1, uint8_t(colour & 15));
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
        // The tile's rows laid out along the whole screen width, so a span is one copy.
        static std::vector<uint8_t> pattern;
        pattern.resize(size_t(rows) * kScreenWidth);
        for (int r = 0; r < rows; r++)
            for (int px = 0; px < kScreenWidth; px++) pattern[r * kScreenWidth + px] = colours[r * 8 + (px & 7)];
        Machine& m = TheMachine();
        WalkArea(x, y, {true, uint8_t(border & 15)}, [&](int py, int x1, int x2) {
            std::memcpy(&m.vram[py][x1], &pattern[(py % rows) * kScreenWidth + x1], x2 - x1 + 1);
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
            if ((function & 24) == kReplace) SetBytes(&m.vram[py][x1], x2 - x1 + 1, uint8_t(colour & 15));
            else
                for (int px = x1; px <= x2; px++)
                    m.vram[py][px] = Combine(function, m.vram[py][px], colour);
            area.Add(x1, py, x2, py);
        });
    }
    FinishDrawing(area);
}
