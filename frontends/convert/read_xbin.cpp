// XBin art: the header, its palette (each colour taken to the nearest EGA colour), its
// font, the image plain or compressed in runs, the non-blink (iCE) flag and the
// 512-character mode, in which attribute bit 3 picks the second 256 glyphs.
#include "frontends/convert/cells.h"

namespace {

constexpr size_t kHeader = 11;
enum XbinFlags { kPalette = 1, kFont = 2, kCompressed = 4, kNonBlink = 8, k512 = 16 };

int Word(const std::string& b, size_t at) {
    return (unsigned char)b[at] | (unsigned char)b[at + 1] << 8;
}

struct XbinImage {
    int width, height, flags;
};

// 16 colours of three 6-bit values, each widened to 8 bits.
void ReadPalette(const std::string& b, size_t at, CellGrid& grid) {
    for (int i = 0; i < 16; i++) {
        int rgb[3];
        for (int k = 0; k < 3; k++) {
            int v = (unsigned char)b[at + 3 * i + k] & 63;
            rgb[k] = v << 2 | v >> 4;
        }
        grid.palette[i] = uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
        grid.ega[i] = uint8_t(NearestEga(rgb[0], rgb[1], rgb[2]));
    }
}

Cell CellOf(uint8_t ch, uint8_t attribute, const XbinImage& x, bool ice) {
    int fg = attribute & 15, bg = attribute >> 4, set = 0;
    if (!ice) bg &= 7;
    if (x.flags & k512) set = fg >> 3, fg &= 7;
    return Cell{ch, uint8_t(fg), uint8_t(bg), uint8_t(set)};
}

ArtError ReadPlain(const std::string& b, size_t at, const XbinImage& x, bool ice,
                   CellGrid& grid) {
    if (b.size() - at < grid.cells.size() * 2) return ArtError::kXbinCutInImage;
    for (Cell& c : grid.cells) c = CellOf(b[at], b[at + 1], x, ice), at += 2;
    return ArtError::kNone;
}

// Runs of 1 to 64 cells: the top bits of the run's first byte say whether its
// character, its attribute, both or neither are given once for the whole run.
ArtError ReadCompressed(const std::string& b, size_t at, const XbinImage& x, bool ice,
                        CellGrid& grid) {
    size_t cell = 0, cells = grid.cells.size();
    while (cell < cells) {
        if (at >= b.size()) return ArtError::kXbinCutInImage;
        int kind = (unsigned char)b[at] >> 6, count = ((unsigned char)b[at] & 63) + 1;
        at++;
        if (cell + count > cells) return ArtError::kXbinRunPastEnd;
        bool sameChar = kind & 1, sameAttribute = kind & 2;
        size_t need = sameChar && sameAttribute ? 2 : sameChar || sameAttribute ? 1 + count
                                                                                : 2 * size_t(count);
        if (b.size() - at < need) return ArtError::kXbinCutInImage;
        uint8_t ch = b[at], attribute = sameChar ? b[at + 1] : b[at];
        size_t next = sameChar || sameAttribute ? at + 1 : at;
        for (int i = 0; i < count; i++) {
            if (!sameChar && !sameAttribute) ch = b[next++], attribute = b[next++];
            else if (!sameChar) ch = b[next++];
            else if (!sameAttribute) attribute = b[next++];
            grid.cells[cell++] = CellOf(ch, attribute, x, ice);
        }
        at += need;
    }
    return ArtError::kNone;
}

}  // namespace

ArtError ReadXbin(const std::string& bytes, const ArtOptions& options, CellGrid& grid) {
    if (bytes.size() < kHeader || bytes.compare(0, 5, "XBIN\x1a") != 0) return ArtError::kNotXbin;
    XbinImage x;
    x.width = Word(bytes, 5);
    x.height = Word(bytes, 7);
    x.flags = (unsigned char)bytes[10];
    int fontHeight = (unsigned char)bytes[9] == 0 ? 16 : (unsigned char)bytes[9];
    if (x.width == 0 || x.height == 0) return ArtError::kXbinNoSize;
    if (x.width > kArtMaxColumns) return ArtError::kTooWide;
    if (long(x.width) * x.height > kArtMaxCells) return ArtError::kTooManyCells;
    if (fontHeight > 32) return ArtError::kXbinFontHeight;
    grid = CellGrid{};
    grid.sauce = ReadSauce(bytes);
    size_t at = kHeader;
    if (x.flags & kPalette) {
        if (bytes.size() - at < 48) return ArtError::kXbinCutInPalette;
        ReadPalette(bytes, at, grid);
        at += 48;
    }
    if (x.flags & kFont) {
        size_t size = size_t(x.flags & k512 ? 512 : 256) * fontHeight;
        if (bytes.size() - at < size) return ArtError::kXbinCutInFont;
        grid.font.assign(bytes.begin() + at, bytes.begin() + at + size);
        grid.fontHeight = fontHeight;
        at += size;
    } else {
        x.flags &= ~k512;   // no second set without a font
    }
    grid.width = grid.used = x.width;
    grid.height = x.height;
    grid.cells.assign(size_t(x.width) * x.height, Cell{});
    bool ice = options.ice || (x.flags & kNonBlink);
    return x.flags & kCompressed ? ReadCompressed(bytes, at, x, ice, grid)
                                 : ReadPlain(bytes, at, x, ice, grid);
}
