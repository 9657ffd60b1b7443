// The readers of art: ANSI text as cells (the cursor, wraps, SGR colours, SAUCE width
// and iCE, UTF-8), XBin (palette, font, runs, 512 characters) and BIN, and the one-line
// refusal of every kind of bad file, within the limits.
#include <gtest/gtest.h>
#include "ansi/ansi_writer.h"
#include "frontends/convert/cells.h"
#include "platform/machine.h"
#include "tests/art_fixture.h"

namespace {

// Positions count from 0, while the H sequence in the test strings counts from 1. The colours are
// EGA colour numbers, not the palette indexes a Cell holds, so ExpectCells maps the cell's values
// through grid.ega before it compares.
struct Expect {
    int column, row;
    int ch, fg, bg;   // -1: any
};

// One table row for the cursor and the colour tests. Columns at 0 leaves the width to the SAUCE
// record or the default. The colour test does not compare height, and the cursor test does not
// pass ice on, so setting either there has no effect.
struct AnsiCase {
    const char* what;
    std::string bytes;
    std::vector<Expect> cells;
    int height;
    int columns = 0;
    bool ice = false;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

// The ASSERTs guard the grid access below them. In a helper they leave only this function, which
// must return void for that, and the calling test goes on to its next case.
void ExpectCells(const CellGrid& grid, const std::vector<Expect>& cells, const char* what) {
    for (const Expect& e : cells) {
        ASSERT_LT(e.row, grid.height) << what;
        ASSERT_LT(e.column, grid.width) << what;
        const Cell& c = grid.At(e.column, e.row);
        // Field 0 is the character, 1 the foreground and 2 the background. A wanted value below 0
        // skips that one comparison and keeps the others.
        int got[3] = {c.ch, grid.ega[c.fg], grid.ega[c.bg]}, want[3] = {e.ch, e.fg, e.bg};
        for (int k = 0; k < 3; k++)
            EXPECT_TRUE(want[k] < 0 || got[k] == want[k])
                << what << " at " << e.column << "," << e.row << ": " << "character/fg/bg"[0]
                << " field " << k << " is " << got[k] << ", not " << want[k];
    }
}

TEST(ReadAnsi, CursorLineEndsAndWraps) {
    // Exactly the default width: after the 80th character the cursor is already on row 1, so a CR
    // LF that follows leads to row 2 and leaves row 1 empty.
    const std::string full = Repeat("a", 80);
    // In the tab case A and B take columns 0 and 1, the tab leads to 8 for C, and the two tabs
    // after it go from 9 to 16 to 24 for D. Literals are split where a hex escape would swallow
    // the next letter, as in "\x1b" "B", and the one holding a zero byte gets an explicit length.
    const AnsiCase cases[] = {
        {"tab to the next multiple of 8", "AB\tC\t\tD", {{8, 0, 'C', 7, 0}, {24, 0, 'D', -1, -1}}, 1},
        {"CR alone moves nothing", "X\rY", {{0, 0, 'X', -1, -1}, {1, 0, 'Y', -1, -1}}, 1},
        {"CR LF is one line end", "a\r\nb\nc", {{0, 1, 'b', -1, -1}, {0, 2, 'c', -1, -1}}, 3},
        {"a full line wraps at once", full + "\r\nb", {{79, 0, 'a', -1, -1}, {0, 2, 'b', -1, -1}}, 3},
        {"the last column wraps", "\x1b[79CXY", {{79, 0, 'X', -1, -1}, {0, 1, 'Y', -1, -1}}, 2},
        {"behind the last column the next line", "1\x1b[80CX\r\n2",
         {{0, 1, 'X', -1, -1}, {0, 2, '2', -1, -1}}, 3},
        {"H and f count from 1", "A\x1b[5;3HB\x1b[1;1fC", {{2, 4, 'B', -1, -1}, {0, 0, 'C', -1, -1}}, 5},
        {"H without numbers is home", "AB\x1b[HC", {{0, 0, 'C', -1, -1}, {1, 0, 'B', -1, -1}}, 1},
        {"s and u", "A\x1b[s\x1b[3B\x1b[10CE\x1b[uF", {{1, 0, 'F', -1, -1}, {11, 3, 'E', -1, -1}}, 4},
        {"A and D held at the edges, 0 moves one", "xy\x1b[99A\x1b[99DG\x1b[0DH",
         {{0, 0, 'H', -1, -1}, {1, 0, 'y', -1, -1}}, 1},
        {"B keeps the column", "A\x1b[BB", {{1, 1, 'B', -1, -1}}, 2},
        {"EOF ends the text", "N\x1aO\r\nmore", {{0, 0, 'N', -1, -1}, {1, 0, ' ', -1, -1}}, 1},
        {"2J empties the screen", "gone\r\n\x1b[2Jh", {{0, 0, 'h', -1, -1}, {1, 0, ' ', -1, -1}}, 1},
        {"K blanks in the pen's colours", "abc\x1b[2D\x1b[44m\x1b[K",
         {{0, 0, 'a', 7, 0}, {1, 0, ' ', -1, 1}, {79, 0, ' ', -1, 1}}, 1},
        {"a line of K alone is drawn", "\x1b[41m\x1b[K", {{0, 0, ' ', -1, 4}, {79, 0, ' ', -1, 4}}, 1},
        {"1K blanks to the cursor", "abc\x1b[D\x1b[41m\x1b[1K", {{2, 0, ' ', -1, 4}, {3, 0, ' ', 7, 0}}, 1},
        {"other sequences are skipped whole", "\x1b[?7hK\x1b[=5hL\x1b[zM\x1b[1;2$pN",
         {{0, 0, 'K', -1, -1}, {1, 0, 'L', -1, -1}, {2, 0, 'M', -1, -1}, {3, 0, 'N', -1, -1}}, 1},
        {"a broken sequence leaves the text after it", "\x1b[3\x01Q",
         {{0, 0, 1, -1, -1}, {1, 0, 'Q', -1, -1}}, 1},
        {"a lone ESC is not drawn", "A\x1b" "B", {{0, 0, 'A', -1, -1}, {1, 0, 'B', -1, -1}}, 1},
        {"control characters are glyphs", std::string("\x01\x00\x7f", 3),
         {{0, 0, 1, -1, -1}, {1, 0, 0, -1, -1}, {2, 0, 127, -1, -1}}, 1},
        {"--columns wraps earlier", "abcdef", {{0, 1, 'e', -1, -1}}, 2, 4},
        {"a SAUCE width", Repeat("x", 45) + SauceBytes(1, 1, 40, 2, 0),
         {{39, 0, 'x', -1, -1}, {4, 1, 'x', -1, -1}, {5, 1, ' ', -1, -1}}, 2},
        {"--columns over the SAUCE width", Repeat("x", 45) + SauceBytes(1, 1, 40, 2, 0),
         {{44, 0, 'x', -1, -1}}, 1, 50},
        {"the editor's files read back", "\x1b[1;31;44m\xdf\x1b[0m\r\n\x1b[0m\r\n",
         {{0, 0, 223, 12, 1}}, 1},
    };
    for (const AnsiCase& c : cases) {
        CellGrid grid;
        std::string note;
        ArtOptions options;
        options.columns = c.columns;
        ASSERT_EQ(ReadAnsi(c.bytes, options, grid, note), ArtError::kNone) << c.what;
        EXPECT_EQ(grid.height, c.height) << c.what;
        // Holds also for the case with nothing but an erased line: blanks painted by K count as
        // used columns.
        EXPECT_GE(grid.used, 1) << c.what;
        ExpectCells(grid, c.cells, c.what);
    }
}

TEST(ReadAnsi, Colours) {
    // SGR numbers have red as bit 0 and blue as bit 2, EGA the other way round: 31 becomes 4 and
    // 44 becomes 1. Bold or a bright code adds 8, so 93 is 6 + 8 = 14. Under inverse the 8 stays
    // with the foreground: 12 on 1 turns into 9 on 4. Colour 196 is (255,0,0), at a squared
    // distance of 85² from EGA 4 (170,0,0) but 2 × 85² from EGA 12 (255,85,85), hence 4.
    const AnsiCase cases[] = {
        {"red", "\x1b[31mR", {{0, 0, 'R', 4, 0}}, 1},
        {"bold brightens", "\x1b[1;31mR", {{0, 0, 'R', 12, 0}}, 1},
        {"bold after the colour", "\x1b[31m\x1b[1mR", {{0, 0, 'R', 12, 0}}, 1},
        {"22 ends bold", "\x1b[1;31m\x1b[22mR", {{0, 0, 'R', 4, 0}}, 1},
        {"blink without iCE is a dark background", "\x1b[44;5mk", {{0, 0, 'k', 7, 1}}, 1},
        {"blink with --ice is bright", "\x1b[44;5mk", {{0, 0, 'k', 7, 9}}, 1, 0, true},
        {"blink with the SAUCE iCE flag", "\x1b[44;5mk" + SauceBytes(1, 1, 80, 1, 1),
         {{0, 0, 'k', 7, 9}}, 1},
        {"25 ends blink", "\x1b[44;5m\x1b[25mk", {{0, 0, 'k', 7, 1}}, 1, 0, true},
        {"inverse", "\x1b[31;7mi", {{0, 0, 'i', 0, 4}}, 1},
        {"inverse keeps bold's brightness", "\x1b[1;31;44;7mi", {{0, 0, 'i', 9, 4}}, 1},
        {"27 ends inverse", "\x1b[31;7m\x1b[27mi", {{0, 0, 'i', 4, 0}}, 1},
        {"0 resets all", "\x1b[1;5;7;31;44m\x1b[0mn", {{0, 0, 'n', 7, 0}}, 1},
        {"an empty SGR resets", "\x1b[1;31m\x1b[mn", {{0, 0, 'n', 7, 0}}, 1},
        {"39 and 49 the defaults", "\x1b[31;44m\x1b[39;49md", {{0, 0, 'd', 7, 0}}, 1},
        {"90-97 bright foregrounds", "\x1b[93mY\x1b[90mK", {{0, 0, 'Y', 14, 0}, {1, 0, 'K', 8, 0}}, 1},
        {"100-107 bright backgrounds", "\x1b[101mZ", {{0, 0, 'Z', 7, 12}}, 1},
        {"256 colours: the first 16", "\x1b[38;5;9mA\x1b[48;5;4mB", {{0, 0, 'A', 12, 0}, {1, 0, 'B', 12, 1}}, 1},
        {"256 colours: cube and greys", "\x1b[38;5;196mA\x1b[38;5;51mB\x1b[38;5;240mC",
         {{0, 0, 'A', 4, 0}, {1, 0, 'B', 11, 0}, {2, 0, 'C', 8, 0}}, 1},
        {"24-bit SGR", "\x1b[38;2;250;250;80;48;2;0;0;160mT", {{0, 0, 'T', 14, 1}}, 1},
        {"24-bit t of older editors", "\x1b[1;255;255;85tY\x1b[0;0;170;0tW",
         {{0, 0, 'Y', 14, 0}, {1, 0, 'W', 14, 2}}, 1},
        {"colons separate too", "\x1b[31:44mc\x1b[38:2:85:85:255md", {{0, 0, 'c', 4, 1}, {1, 0, 'd', 9, 1}}, 1},
        {"codes nobody knows change nothing", "\x1b[31;4;3;53mu", {{0, 0, 'u', 4, 0}}, 1},
    };
    for (const AnsiCase& c : cases) {
        CellGrid grid;
        std::string note;
        ArtOptions options;
        // Only the switch comes from the table. The case with the SAUCE flag leaves it false, so
        // its bright background can come from the record alone.
        options.ice = c.ice;
        ASSERT_EQ(ReadAnsi(c.bytes, options, grid, note), ArtError::kNone) << c.what;
        ExpectCells(grid, c.cells, c.what);
    }
}

TEST(ReadAnsi, Utf8TextComesBackAsCp437) {
    struct Case { const char* what; std::string bytes; std::string cp437; std::string note; };
    // Without a byte-order mark, valid UTF-8 is not enough: "Caf\xc3\xa9" stays as it is, while
    // text with block characters is converted. The bytes db df cannot be UTF-8, since db needs a
    // continuation byte from 80 to bf after it.
    const Case cases[] = {
        {"blocks", "\xe2\x96\x88\xe2\x96\x80\xe2\x96\x84 \xe2\x95\x90", "\xdb\xdf\xdc \xcd", ""},
        {"a byte-order mark", "\xef\xbb\xbf" "Caf\xc3\xa9", "Caf\x82", ""},
        {"eighths to half blocks, quadrants by coverage, others blank",
         "\xe2\x96\x82\xe2\x96\x8e\xe2\x96\x94\xe2\x96\x95\xe2\x96\x98\xe2\x96\x99\xe2\x82\xac",
         "\xdc\xdd\xdf\xde\xdf\xdc ",
         "UTF-8 text: 7 characters that CP437 lacks, 6 taken to the nearest block, 1 to blanks"},
        {"escapes pass", "\x1b[31m\xe2\x96\x88", "\xdb", ""},
        {"CP437 art stays CP437", "\xdb\xdf\xc3\xa9", "\xdb\xdf\xc3\xa9", ""},
        {"UTF-8 without blocks is taken as CP437", "Caf\xc3\xa9", "Caf\xc3\xa9", ""},
    };
    for (const Case& c : cases) {
        CellGrid grid;
        std::string note;
        ASSERT_EQ(ReadAnsi(c.bytes, ArtOptions{}, grid, note), ArtError::kNone) << c.what;
        std::string got;
        // All the expected texts fit on row 0, so its used columns are the whole result. A drawn
        // blank at the end counts as used, which the case ending in a euro sign relies on.
        for (int i = 0; i < grid.used; i++) got += char(grid.At(i, 0).ch);
        EXPECT_EQ(got, c.cp437) << c.what;
        EXPECT_EQ(note, c.note) << c.what;
    }
    // The loop above compares characters only. This second read checks that the colour escape
    // still works when the text around it is converted from UTF-8.
    CellGrid grid;
    std::string note;
    ASSERT_EQ(ReadAnsi("\x1b[31m\xe2\x96\x88", ArtOptions{}, grid, note), ArtError::kNone);
    EXPECT_EQ(grid.ega[grid.At(0, 0).fg], 4);
}

TEST(ReadAnsi, TheEditorsSignatureLineIsLeftOutForPixels) {
    // The picture ends its own line, so the tag line falls on row 1: two rows when it is kept, one
    // when it is dropped. With 50 columns the cells stay clear of the wrap at 80.
    std::string picture = Repeat("\x1b[0;31m\xdb", 50) + "\x1b[0m\r\n";
    std::string file = picture + AnsiTagLine(50);
    for (bool drop : {false, true}) {
        CellGrid grid;
        std::string note;
        ArtOptions options;
        options.dropEditorTag = drop;
        ASSERT_EQ(ReadAnsi(file, options, grid, note), ArtError::kNone);
        EXPECT_EQ(grid.height, drop ? 1 : 2);
    }
}

TEST(ReadXbin, PaletteFontRunsAndFlags) {
    std::vector<ArtCell> cells = SomeCells(13 * 5, std::string("\xdb\xdc A\x01", 5), 21);
    XbinParts plain;
    plain.width = 13, plain.height = 5, plain.cells = cells;
    // The division binds before the xor: 170 becomes 42 and then 43, 85 becomes 20, 255 becomes 62
    // and 0 becomes 1. The values stay within 6 bits but match no EGA colour exactly, so the
    // reader has to find the nearest one. The reversed order shows up a reader that ignores the
    // palette.
    for (int i = 0; i < 16; i++)   // entry i is EGA colour 15 - i, a little off
        for (int shift : {16, 8, 0}) plain.palette.push_back(uint8_t(((kEgaPalette[15 - i] >> shift) & 255) / 4 ^ 1));
    // Same cells and palette, stored as runs. Both forms must decode to the same grid, and since
    // the runs do not stop at the 13-column rows, the decoder must carry them over row ends.
    XbinParts packed = plain;
    packed.compressed = true;
    for (const XbinParts* x : {&plain, &packed})
        for (int nonBlink : {0, 8}) {
            XbinParts parts = *x;
            parts.flags = nonBlink;
            CellGrid grid;
            ASSERT_EQ(ReadXbin(XbinBytes(parts), ArtOptions{}, grid), ArtError::kNone);
            ASSERT_EQ(grid.width, 13);
            ASSERT_EQ(grid.height, 5);
            for (size_t i = 0; i < cells.size(); i++) {
                const Cell& c = grid.cells[i];
                // With attribute 0x9C the foreground is entry 12, EGA 3. The background nibble is
                // 9: with the non-blink flag that is entry 9, EGA 6; without it the top bit means
                // blink and is masked off, leaving entry 1, EGA 14.
                int bg = cells[i].attribute >> 4;
                EXPECT_EQ(c.ch, cells[i].ch) << i;
                EXPECT_EQ(grid.ega[c.fg], 15 - (cells[i].attribute & 15)) << i;
                EXPECT_EQ(grid.ega[c.bg], 15 - (nonBlink ? bg : bg & 7)) << i;
            }
        }
    // 512 characters: attribute bit 3 picks the second 256 glyphs, 8 colours remain.
    XbinParts wide;
    wide.width = 2, wide.height = 1, wide.flags = 16, wide.fontHeight = 4;
    wide.font.assign(512 * 4, 0);
    // Glyph 256 + 'x', first of its 4 rows. The same letter in the first set stays blank, so the
    // two cells look different only if the set bit is honoured.
    wide.font[(256 + 'x') * 4] = 0xFF;
    // 0x1C is background 1 and low nibble 12: bit 3 selects the second set and the remaining 4 is
    // the foreground. 0x14 has the same colours with the first set.
    wide.cells = {{'x', 0x1C}, {'x', 0x14}};
    CellGrid grid;
    ASSERT_EQ(ReadXbin(XbinBytes(wide), ArtOptions{}, grid), ArtError::kNone);
    EXPECT_EQ(grid.fontHeight, 4);
    EXPECT_EQ(grid.font.size(), 512u * 4);
    EXPECT_EQ(grid.At(0, 0).set, 1);
    EXPECT_EQ(grid.At(1, 0).set, 0);
    EXPECT_EQ(grid.At(0, 0).fg, 4);
    EXPECT_EQ(grid.At(0, 0).bg, 1);
    Picture p = PixelsOfCells(grid);   // the glyph's top row lit only in the second set
    // Red 4 (0xAA,0,0) and blue 1 (0,0,0xAA) in equal parts give (0x55,0,0x55), the mix for one
    // lit row out of two. The next cell has a blank glyph and shows plain background 1.
    EXPECT_EQ(p.At(0, 0), NearestEga(0xAA / 2, 0, 0xAA / 2));
    EXPECT_EQ(p.At(1, 0), 1);
}

TEST(ReadBin, WidthFromTheRecordOr160) {
    struct Case { std::string bytes; int columns; int width, height; };
    std::string cells = BinBytes(SomeCells(100, "ab", 1));
    // 100 cells make one part-filled row at 160 columns, 5 rows at 20 and 2 at 50. A BIN record
    // keeps half the width in its file type, so 10 means 20 columns. In the comment case the
    // string from SauceBytes starts with the EOF byte, so its index 105 is record byte 104, the
    // comment line count, replaced here by 1.
    const Case cases[] = {
        {cells, 0, 160, 1},
        {cells + SauceBytes(5, 10, 0, 0, 0), 0, 20, 5},
        {cells + SauceBytes(5, 10, 0, 0, 0), 50, 50, 2},
        {cells + SauceBytes(1, 1, 80, 0, 0), 0, 160, 1},   // not a BIN record
        {cells + "\x1a" "COMNT" + std::string(64, 'c') + SauceBytes(5, 10, 0, 0, 0).substr(1, 104) +
             "\x01" + SauceBytes(5, 10, 0, 0, 0).substr(106),
         0, 20, 5},   // a comment block between the cells and the record
    };
    for (const Case& c : cases) {
        CellGrid grid;
        ArtOptions options;
        options.columns = c.columns;
        ASSERT_EQ(ReadBin(c.bytes, options, grid), ArtError::kNone);
        EXPECT_EQ(grid.width, c.width);
        EXPECT_EQ(grid.height, c.height);
        EXPECT_EQ(grid.At(0, 0).ch, uint8_t(c.bytes[0]));
    }
    // Attribute 0x9C is foreground 12 and background nibble 9. With flag bit 0 set all 16
    // backgrounds count and 9 stays; without it the top bit is blink and 1 remains.
    std::string blink = std::string("k\x9c", 2);
    for (int flags : {0, 1}) {
        CellGrid grid;
        ASSERT_EQ(ReadBin(blink + SauceBytes(5, 1, 0, 0, flags), ArtOptions{}, grid), ArtError::kNone);
        EXPECT_EQ(grid.At(0, 0).bg, flags ? 9 : 1);
        EXPECT_EQ(grid.At(0, 0).fg, 12);
    }
}

TEST(ReadArt, BadFilesAreRefusedWithTheirReason) {
    std::string xb = XbinBytes(XbinParts{4, 2, 16, 0, {}, {}, false, SomeCells(8, "ab", 2)});
    // Every optional part is present, so the cuts below can be counted: 11 bytes of header, 48 of
    // palette, 256 × 16 = 4096 of font, then the runs.
    XbinParts withAll{4, 2, 16, 0, std::vector<uint8_t>(48, 9), SomeFont(16, 1), true,
                      SomeCells(8, "ab", 2)};
    std::string full = XbinBytes(withAll);
    // The first 10 header bytes are kept and the flags byte becomes 4, compressed. The run byte
    // 0xC8 repeats one character and attribute 8 + 1 = 9 times, one more than the 4 × 2 cells.
    std::string runPast = xb.substr(0, 10) + "\x04" + std::string("\xc8" "a\x07", 3);
    // Builds a bare header with no data behind it, so the size and font height errors must be
    // found before the reader looks for the palette, font or image.
    auto header = [](int w, int h, int fontHeight, int flags) {
        return std::string("XBIN\x1a", 5) + char(w & 255) + char(w >> 8) + char(h & 255) +
               char(h >> 8) + char(fontHeight) + char(flags);
    };
    struct Case { const char* what; char kind; std::string bytes; ArtError error; };
    // The work cases stay within the line limit and fail on the total: 200 clears of 9999 rows of
    // 80 cells, or 70000 erasures of 1000 columns. The cuts at 47 and 4095 leave the palette and
    // the font one byte short. File type 255 in a BIN record gives 510 columns, which is still
    // accepted.
    const Case cases[] = {
        {"an empty ANSI file", 'a', "", ArtError::kNoCharacters},
        {"only line ends", 'a', "\r\n\r\n\x1b[0m", ArtError::kNoCharacters},
        {"endless parameters", 'a', "\x1b[" + Repeat("1;", 200) + "m", ArtError::kLongEscape},
        {"a billion lines down", 'a', "\x1b[1000000000Bx", ArtError::kTooLong},
        {"a cursor past the last line", 'a', "\x1b[100001;1Hx", ArtError::kTooLong},
        {"line ends past the last line", 'a', Repeat("\n", 100000) + "x", ArtError::kTooLong},
        {"endless clears of a far line", 'a', Repeat("\x1b[9999;1Hx\x1b[2J", 200), ArtError::kTooMuchWork},
        {"endless erasures", 'a', "x" + Repeat("\x1b[2K", 70000) + SauceBytes(1, 1, 1000, 1, 0),
         ArtError::kTooMuchWork},
        {"a SAUCE width too large", 'a', "x" + SauceBytes(1, 1, 5000, 1, 0), ArtError::kTooWide},
        {"too many cells", 'a', "\x1b[9000;1Hx" + SauceBytes(1, 1, 1000, 1, 0), ArtError::kTooManyCells},
        {"no XBin header", 'x', "XBIM\x1a" + xb.substr(5), ArtError::kNotXbin},
        {"a header cut short", 'x', xb.substr(0, 9), ArtError::kNotXbin},
        {"no width", 'x', header(0, 2, 0, 0), ArtError::kXbinNoSize},
        {"no height", 'x', header(4, 0, 0, 0), ArtError::kXbinNoSize},
        {"too wide", 'x', header(4096, 1, 0, 0), ArtError::kTooWide},
        {"too many cells", 'x', header(1000, 60000, 0, 0), ArtError::kTooManyCells},
        {"a font too high", 'x', header(4, 2, 33, 2), ArtError::kXbinFontHeight},
        {"cut in the palette", 'x', full.substr(0, 11 + 47), ArtError::kXbinCutInPalette},
        {"cut in the font", 'x', full.substr(0, 11 + 48 + 4095), ArtError::kXbinCutInFont},
        {"cut in a plain image", 'x', xb.substr(0, xb.size() - 1), ArtError::kXbinCutInImage},
        {"cut in a run", 'x', full.substr(0, full.size() - 1), ArtError::kXbinCutInImage},
        {"a run past the last cell", 'x', runPast, ArtError::kXbinRunPastEnd},
        {"a BIN file ending inside a cell", 'b', "abc", ArtError::kBinHalfCell},
        {"an empty BIN file", 'b', "", ArtError::kBinEmpty},
        {"a BIN record too wide", 'b', "ab" + SauceBytes(5, 255, 0, 0, 0) , ArtError::kNone},
        {"BIN wider than the limit", 'b', "ab", ArtError::kTooWide},
    };
    for (const Case& c : cases) {
        CellGrid grid;
        std::string note;
        ArtOptions options;
        // The case is recognised by its text, as the table has no field for columns. If the two
        // strings differ, the width stays at its default and the single cell "ab" reads without an
        // error.
        if (std::string(c.what) == "BIN wider than the limit") options.columns = 1001;
        ArtError e = c.kind == 'a' ? ReadAnsi(c.bytes, options, grid, note)
                     : c.kind == 'x' ? ReadXbin(c.bytes, options, grid)
                                     : ReadBin(c.bytes, options, grid);
        // The text is fetched for kNone as well, since one case expects success, so ArtErrorText
        // must return a valid string for that value too.
        EXPECT_EQ(int(e), int(c.error)) << c.what << ": " << ArtErrorText(e);
        EXPECT_EQ(std::string(ArtErrorText(e)).find('\n'), std::string::npos);
    }
}

}  // namespace
