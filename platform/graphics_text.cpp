// Text in the adapter's ROM fonts (8x8, 8x14, 8x16, generated at build time from the
// fonts-pc TrueType copies): font choice, single characters and strings.
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

extern const unsigned char kRomFont8[256 * 8];
extern const unsigned char kRomFont14[256 * 14];
extern const unsigned char kRomFont16[256 * 16];

namespace {

constexpr int kTransparent = 128;   // mode bit: leave the background pixels alone

// One character cell with the raster function, cut at the screen edges.
void DrawCell(Machine& m, ChangedArea& area, int mode, int code, int x, int y, int fg,
              int bg) {
    int height = m.fontHeight;
    const uint8_t* glyph = FontGlyph(height, code);
    bool transparent = mode & kTransparent;
    bool inside = x >= 0 && x + 7 < kScreenWidth;
    for (int row = 0; row < height; row++) {
        int py = y + row;
        if (py < 0 || py >= kScreenHeight) continue;
        if (inside) {   // the whole row on the screen: no clipping, one area update
            uint8_t* p = &m.vram[py][x];
            int first = 8, last = -1;
            for (int col = 0; col < 8; col++) {
                bool ink = glyph[row] & (0x80 >> col);
                if (!ink && transparent) continue;
                p[col] = Combine(mode, p[col], ink ? fg : bg);
                first = std::min(first, col), last = col;
            }
            if (last >= 0) area.Add(x + first, py, x + last, py);
            continue;
        }
        for (int col = 0; col < 8; col++) {
            bool ink = glyph[row] & (0x80 >> col);
            if (!ink && transparent) continue;
            PlotPixel(m, area, mode, ink ? fg : bg, x + col, py);
        }
    }
}

}  // namespace

const uint8_t* FontGlyph(int height, int code) {
    code &= 255;
    if (height == 14) return &kRomFont14[code * 14];
    if (height == 16) return &kRomFont16[code * 16];
    return &kRomFont8[code * 8];
}

// The emulated adapter has all three fonts; other heights leave the choice unchanged.
void SelectFont(int height) {
    if (height == 8 || height == 14 || height == 16) TheMachine().fontHeight = height;
}

int SelectedFontHeight() { return TheMachine().fontHeight; }

void DrawChar(int function, int code, int x, int y, int fg, int bg) {
    ChangedArea area;
    DrawCell(TheMachine(), area, function, code, x, y, fg, bg);
    FinishDrawing(area);
}

int DrawText(int mode, const std::string& text, int x, int y, int fg, int bg, int advance) {
    if (advance == 0) advance = 8;
    ChangedArea area;
    Machine& m = TheMachine();
    for (unsigned char c : text) {
        if (x < kScreenWidth && x > -8) DrawCell(m, area, mode, c, x, y, fg, bg);
        x += advance;
    }
    FinishDrawing(area);
    return x;
}
