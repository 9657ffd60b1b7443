// Cells as pixels, two a cell: the top and the bottom half of cell (c, l) become pixels
// (c, 2l) and (c, 2l + 1), the inverse of the editor's converter. Blanks and blocks are
// exact; any other glyph gives each half the EGA colour nearest to the mean colour of
// that half as the font draws it in the cell's colours (the file's own colours, when it
// has a palette). And the way back for pictures
// that go out as cells: half blocks as the editor chooses them.
#include <algorithm>
#include <bit>
#include "ansi/ansi_writer.h"
#include "frontends/convert/cells.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

int Channel(int colour, int shift) { return int(kEgaPalette[colour] >> shift & 255); }
int Channel(const CellGrid& grid, int colour, int shift) {
    return int(grid.palette[colour] >> shift & 255);
}

// Pixels of the glyph that the foreground draws in its half, and all its pixels there.
struct HalfCount { int lit, all; };

HalfCount CountHalf(const CellGrid& grid, const Cell& cell, bool bottom) {
    bool own = !grid.font.empty();
    int height = own ? grid.fontHeight : 16;
    const uint8_t* glyph = own ? grid.font.data() + (size_t(cell.set) * 256 + cell.ch) * height
                               : FontGlyph(16, cell.ch);
    int half = height / 2, from = bottom ? half : 0, to = bottom ? height : half;
    if (from == to) from = 0, to = height;   // a font one pixel high has one half
    int lit = 0;
    for (int y = from; y < to; y++) lit += std::popcount(unsigned(glyph[y]));
    return {lit, 8 * (to - from)};
}

}  // namespace

std::array<uint32_t, 16> EgaColours() {
    std::array<uint32_t, 16> colours;
    for (int c = 0; c < 16; c++) colours[c] = kEgaPalette[c];
    return colours;
}

int NearestEga(int r, int g, int b) {
    int best = 0;
    long bestDistance = 1L << 40;
    for (int c = 0; c < 16; c++) {
        long dr = r - Channel(c, 16), dg = g - Channel(c, 8), db = b - Channel(c, 0);
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

int HalfColour(const CellGrid& grid, const Cell& cell, bool bottom) {
    int fg = grid.ega[cell.fg], bg = grid.ega[cell.bg];
    switch (cell.ch) {
    case 0: case ' ': case 255: return bg;
    case kFullBlock: return fg;
    case kUpperHalf: return bottom ? bg : fg;
    case kLowerHalf: return bottom ? fg : bg;
    default: break;
    }
    if (cell.fg == cell.bg) return fg;
    HalfCount h = CountHalf(grid, cell, bottom);
    // The mean, all channels times the number of pixels, against each colour so scaled.
    int best = 0;
    long bestDistance = -1;
    for (int c = 0; c < 16; c++) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            long mean = long(h.lit) * Channel(grid, cell.fg, shift) +
                        long(h.all - h.lit) * Channel(grid, cell.bg, shift);
            long diff = mean - long(h.all) * Channel(c, shift);
            d += diff * diff;
        }
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

Picture PixelsOfCells(const CellGrid& grid) {
    Picture p;
    p.width = grid.used;
    p.height = 2 * grid.height;
    p.pixels.assign(size_t(p.width) * p.height, 0);
    // A cache of the halves of the glyphs not drawn exactly, by character and colours.
    std::vector<int16_t> known(size_t(2) * 256 * 256 * 2, -1);
    for (int l = 0; l < grid.height; l++)
        for (int c = 0; c < p.width; c++) {
            const Cell& cell = grid.At(c, l);
            size_t key = ((size_t(cell.set & 1) * 256 + cell.ch) * 256 + cell.fg * 16 + cell.bg) * 2;
            for (int half = 0; half < 2; half++) {
                int16_t& k = known[key + half];
                if (k < 0) k = int16_t(HalfColour(grid, cell, half == 1));
                p.pixels[size_t(2 * l + half) * p.width + c] = uint8_t(k);
            }
        }
    return p;
}

CellGrid CellsOfPicture(const Picture& picture, bool exact) {
    CellGrid grid;
    grid.width = grid.used = picture.width;
    grid.height = (picture.height + 1) / 2;
    grid.cells.assign(size_t(grid.width) * grid.height, Cell{});
    for (int l = 0; l < grid.height; l++)
        for (int c = 0; c < grid.width; c++) {
            int top = picture.At(c, 2 * l);
            int bottom = 2 * l + 1 < picture.height ? picture.At(c, 2 * l + 1) : 0;
            int fg = std::max(top, bottom), bg = std::min(top, bottom);
            uint8_t ch = top == bottom ? (fg < 8 ? ' ' : kFullBlock)
                                       : (fg == top ? kUpperHalf : kLowerHalf);
            if (!exact && bg > 7) bg -= 8;
            grid.At(c, l) = Cell{ch, uint8_t(fg), uint8_t(bg), 0};
        }
    return grid;
}
