// Small files of art made here, byte by byte from the layouts: XBin (plain or compressed
// in runs of every kind), BIN, and the SAUCE record that may follow either or ANSI text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct ArtCell {
    uint8_t ch, attribute;
};

// A SAUCE record with its EOF byte, of the data and file type, width, lines and flags.
inline std::string SauceBytes(int dataType, int fileType, int width, int lines, int flags) {
    std::string r(128, '\0');
    r.replace(0, 7, "SAUCE00");
    r.replace(7, 75, std::string(75, ' '));
    r.replace(7, 8, "Test Art");
    r[94] = char(dataType);
    r[95] = char(fileType);
    r[96] = char(width & 255), r[97] = char(width >> 8);
    r[98] = char(lines & 255), r[99] = char(lines >> 8);
    r[105] = char(flags);
    return "\x1a" + r;
}

// Runs of the lengths given in turn (1 to 64), each of the kind its cells allow: both
// alike, the same character, the same attribute, or none alike. Runs cross row ends.
inline std::string CompressCells(const std::vector<ArtCell>& cells) {
    static const int kLengths[] = {1, 7, 64, 3, 20, 2, 64, 11};
    std::string out;
    size_t at = 0;
    for (int k = 0; at < cells.size(); k++) {
        size_t n = std::min<size_t>(kLengths[k % 8], cells.size() - at);
        bool sameChar = true, sameAttribute = true;
        for (size_t i = at; i < at + n; i++) {
            sameChar = sameChar && cells[i].ch == cells[at].ch;
            sameAttribute = sameAttribute && cells[i].attribute == cells[at].attribute;
        }
        out += char((sameChar ? 0x40 : 0) | (sameAttribute ? 0x80 : 0) | (n - 1));
        if (sameChar) out += char(cells[at].ch);
        if (sameAttribute) out += char(cells[at].attribute);
        for (size_t i = at; i < at + n; i++) {
            if (!sameChar) out += char(cells[i].ch);
            if (!sameAttribute) out += char(cells[i].attribute);
        }
        at += n;
    }
    return out;
}

struct XbinParts {
    int width = 0, height = 0, fontHeight = 16;
    int flags = 0;                   // 8 non-blink, 16 512 characters (palette, font and
                                     // compression flags follow from the parts below)
    std::vector<uint8_t> palette;    // 48 bytes of 6-bit values, or none
    std::vector<uint8_t> font;       // 256 or 512 glyphs of fontHeight rows, or none
    bool compressed = false;
    std::vector<ArtCell> cells;
};

inline std::string XbinBytes(const XbinParts& x) {
    int flags = x.flags | (x.palette.empty() ? 0 : 1) | (x.font.empty() ? 0 : 2) |
                (x.compressed ? 4 : 0);
    std::string b = "XBIN\x1a";
    for (int v : {x.width, x.height}) b += char(v & 255), b += char(v >> 8);
    b += char(x.fontHeight == 16 ? 0 : x.fontHeight);
    b += char(flags);
    b.append(x.palette.begin(), x.palette.end());
    b.append(x.font.begin(), x.font.end());
    if (x.compressed) return b + CompressCells(x.cells);
    for (ArtCell c : x.cells) b += char(c.ch), b += char(c.attribute);
    return b;
}

inline std::string BinBytes(const std::vector<ArtCell>& cells) {
    std::string b;
    for (ArtCell c : cells) b += char(c.ch), b += char(c.attribute);
    return b;
}

// Cells in a fixed pseudo-random order: characters from the list, any attribute, runs of
// repeats now and then so that every kind of compressed run comes.
inline std::vector<ArtCell> SomeCells(size_t n, const std::string& characters, uint32_t seed) {
    std::vector<ArtCell> cells;
    uint32_t s = seed;
    auto next = [&] { return s = s * 1103515245u + 12345u, s >> 16; };
    while (cells.size() < n) {
        ArtCell c{uint8_t(characters[next() % characters.size()]), uint8_t(next() & 255)};
        size_t repeat = next() % 4 == 0 ? 1 + next() % 30 : 1;
        for (size_t i = 0; i < repeat && cells.size() < n; i++) {
            cells.push_back(c);
            if (next() % 3 == 0) c.ch = uint8_t(characters[next() % characters.size()]);
            else if (next() % 2 == 0) c.attribute = uint8_t(next() & 255);
        }
    }
    return cells;
}

// A font of 256 glyphs of the height: blank at 0, 32 and 255, the blocks at 219, 220
// and 223 as the ROM draws them, pseudo-random shapes elsewhere.
inline std::vector<uint8_t> SomeFont(int height, uint32_t seed) {
    std::vector<uint8_t> font(256 * size_t(height));
    uint32_t s = seed;
    for (int g = 0; g < 256; g++)
        for (int y = 0; y < height; y++) {
            uint8_t row = uint8_t((s = s * 1103515245u + 12345u) >> 16);
            if (g == 0 || g == 32 || g == 255) row = 0;
            if (g == 219) row = 0xFF;
            if (g == 220) row = y >= height / 2 ? 0xFF : 0;
            if (g == 223) row = y < height / 2 ? 0xFF : 0;
            font[size_t(g) * height + y] = row;
        }
    return font;
}
