// Art read by pixmonger-convert against Debian's ansilove, which renders it with 8 (or
// 9) x 16 cells: the scene's pieces that the package brings and small files made here
// (XBin with a palette and a font, compressed; BIN with and without a SAUCE width; ANSI
// with a SAUCE width and iCE colours). In every cell of a blank, a full or a half block
// each pixel of each half is exactly the colour of our pixel for it; in the others our
// pixel is the EGA colour nearest to the mean of ansilove's half cell. (ansilove shows
// the high attribute bit of XBin and BIN as a bright background whatever the flags say,
// so the files here have the non-blink flag or no blink.)
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "frontends/convert/cells.h"
#include "platform/graphics.h"
#include "tests/ansilove_support.h"
#include "tests/art_fixture.h"
#include "tests/convert_support.h"
#include "tests/support/editor_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Piece {
    std::string file;       // in the test's folder
    std::string options;    // ansilove's: -S takes width, iCE and letter spacing from SAUCE
};

struct Tally {
    long exactCells = 0, otherCells = 0, wrong = 0;
    long otherFont = 0, otherFontAgreeing = 0;   // halves ansilove's font draws otherwise
};

// The glyph halves that ansilove's own 8 x 16 font draws with another number of pixels
// than the ROM font does (its copy of the font differs in a few dozen glyphs, such as
// a square 254 a pixel wider): ansilove renders every glyph once, as BIN art 16 wide.
std::vector<bool> HalvesDrawnOtherwise() {
    std::vector<bool> other(512, false);
    std::string all;
    for (int ch = 0; ch < 256; ch++) all += char(ch), all += char(7);
    std::ofstream("glyphs.bin", std::ios::binary) << all;
    if (std::system("ansilove -q -c 16 -o glyphs.png glyphs.bin") != 0) return other;
    Rendered r;
    if (!ReadPng("glyphs.png", r)) return other;
    for (int ch = 0; ch < 256; ch++) {
        const uint8_t* rom = FontGlyph(16, ch);
        for (int half = 0; half < 2; half++) {
            int theirs = 0, ours = 0;
            for (int y = 8 * half; y < 8 * half + 8; y++)
                for (int x = 0; x < 8; x++) {
                    theirs += r.Colour((ch % 16) * 8 + x, (ch / 16) * 16 + y) == 7;
                    ours += rom[y] >> (7 - x) & 1;
                }
            other[2 * ch + half] = theirs != ours;
        }
    }
    return other;
}

std::string Bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ArtError ReadAsTheConverterDoes(const std::string& name, CellGrid& grid) {
    std::string bytes = Bytes(name), note, ext = fs::path(name).extension();
    ArtOptions options;
    options.dropEditorTag = true;
    if (ext == ".xb") return ReadXbin(bytes, options, grid);
    if (ext == ".bin") return ReadBin(bytes, options, grid);
    return ReadAnsi(bytes, options, grid, note);
}

bool ExactlyDrawn(uint8_t ch) {
    return ch == 0 || ch == ' ' || ch == 255 || ch == 219 || ch == 220 || ch == 223;
}

// One piece: both renderings, compared half cell by half cell.
void Compare(const Piece& piece, Tally& tally) {
    static const std::vector<bool> otherwise = HalvesDrawnOtherwise();
    SCOPED_TRACE(piece.file);
    std::string command = "ansilove -q " + piece.options + " -o al.png '" + piece.file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ConvertRun run = RunConvert("'" + piece.file + "' ours.png");
    ASSERT_EQ(run.status, 0) << run.errors;
    Rendered theirs, ours;
    ASSERT_TRUE(ReadPng("al.png", theirs));
    ASSERT_TRUE(ReadPng("ours.png", ours));
    CellGrid grid;
    ASSERT_EQ(ReadAsTheConverterDoes(piece.file, grid), ArtError::kNone);
    ASSERT_EQ(ours.width, grid.used);
    ASSERT_EQ(ours.height, 2 * grid.height);
    int cellWidth = theirs.width / grid.width, fontHeight = grid.font.empty() ? 16 : grid.fontHeight;
    ASSERT_TRUE(cellWidth == 8 || cellWidth == 9) << theirs.width << " for " << grid.width;
    ASSERT_GE(theirs.height, grid.height * fontHeight);
    long wrong = 0;
    for (int l = 0; l < grid.height; l++)
        for (int c = 0; c < grid.used; c++) {
            const Cell& cell = grid.At(c, l);
            bool exact = ExactlyDrawn(cell.ch);
            (exact ? tally.exactCells : tally.otherCells)++;
            for (int half = 0; half < 2; half++) {
                int mine = ours.Colour(c, 2 * l + half);
                int x = c * cellWidth, y = l * fontHeight + half * (fontHeight / 2);
                int rows = half ? fontHeight - fontHeight / 2 : fontHeight / 2;
                bool same = true;
                if (exact) {
                    // The font's half blocks part after row 7 of 16: the row before the
                    // middle belongs to neither half.
                    for (int j = 0; j < rows - (half ? 0 : 1); j++)
                        for (int i = 0; i < 8; i++) same = same && theirs.Colour(x + i, y + j) == mine;
                } else if (grid.font.empty() && otherwise[2 * cell.ch + half]) {
                    tally.otherFont++;
                    tally.otherFontAgreeing += theirs.MeanColour(x, y, 8, rows) == mine;
                    continue;
                } else {
                    same = theirs.MeanColour(x, y, 8, rows) == mine;
                }
                if (!same && ++wrong <= 5)
                    ADD_FAILURE() << "cell " << c << " of line " << l << " (character "
                                  << int(cell.ch) << ", " << int(cell.fg) << " on "
                                  << int(cell.bg) << "), " << (half ? "bottom" : "top")
                                  << " half: ours " << mine << ", ansilove "
                                  << theirs.MeanColour(x, y, 8, rows);
            }
        }
    tally.wrong += wrong;
    EXPECT_EQ(wrong, 0);
}

class AnsiloveArt : public EditorTest {};

TEST_F(AnsiloveArt, TheScenesPiecesAsAnsiloveShowsThem) {
    ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0)
        << "ansilove is needed (Debian package ansilove)";
    std::vector<Piece> pieces;
    for (const auto& e : fs::recursive_directory_iterator("/usr/share/doc/ansilove/examples"))
        if (e.path().extension() == ".ans") {
            std::string name = e.path().filename();
            fs::copy_file(e.path(), name);
            pieces.push_back({name, "-S"});
        }
    ASSERT_GE(pieces.size(), 5u) << "the pieces of Debian's ansilove package";
    Tally tally;
    for (const Piece& p : pieces) Compare(p, tally);
    EXPECT_GT(tally.exactCells, 10000);
    EXPECT_GT(tally.otherCells, 1000);
    std::printf("[ ansilove ] %zu pieces, %ld cells of blanks and blocks, %ld of other glyphs"
                "; %ld halves drawn otherwise by ansilove's font, %ld of them alike all the same\n",
                pieces.size(), tally.exactCells, tally.otherCells, tally.otherFont,
                tally.otherFontAgreeing);
}

TEST_F(AnsiloveArt, FilesOfEveryKindAsAnsiloveShowsThem) {
    ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0);
    const std::string mixed = std::string("  \xdb\xdb\xdc\xdf\xb0\xb1\xb2" "Aw.|\xc4\xcd\x03") +
                              std::string(1, '\0') + "\xff";
    // XBin: a palette of colours near the EGA's in another order, a font of its own,
    // compressed, iCE colours; and one with a font 8 pixels high.
    XbinParts x;
    x.width = 37, x.height = 9, x.flags = 8, x.compressed = true;
    for (int i = 0; i < 16; i++) {
        uint32_t e = kEgaPalette[(i * 7) % 16];
        for (int shift : {16, 8, 0}) x.palette.push_back(uint8_t(std::min(63, int(e >> shift & 255) / 4 + (i % 3))));
    }
    x.font = SomeFont(16, 7);
    x.cells = SomeCells(37 * 9, mixed, 11);
    WriteFile("palette.xb", XbinBytes(x));
    XbinParts small;
    small.width = 20, small.height = 6, small.fontHeight = 8, small.flags = 8;
    small.font = SomeFont(8, 3);
    small.cells = SomeCells(20 * 6, mixed, 5);
    WriteFile("small.xb", XbinBytes(small));
    // BIN: 40 columns from SAUCE with iCE colours (ansilove takes neither from the
    // record: -c and -i tell it); 160 columns without a record.
    WriteFile("forty.bin", BinBytes(SomeCells(40 * 7, mixed, 3)) + SauceBytes(5, 20, 0, 0, 1));
    std::vector<ArtCell> dark = SomeCells(160 * 3, mixed, 9);
    for (ArtCell& c : dark) c.attribute &= 0x7F;   // ansilove shows blink as bright here
    WriteFile("wide.bin", BinBytes(dark));
    // ANSI 40 columns wide by SAUCE, full lines wrapping, blink as iCE colours.
    std::string ansi;
    for (int l = 0; l < 6; l++)
        for (int c = 0; c < 40; c++)
            ansi += "\x1b[0;" + std::to_string(30 + (l + c) % 8) + ";" +
                    std::to_string(40 + c % 8) + ((c + l) % 3 ? ";5" : "") + ((l + c) % 4 ? ";1" : "") +
                    "m" + mixed[(c * 5 + l) % mixed.size()];
    WriteFile("forty.ans", ansi + "\x1b[0m\r\nEnd\r\n" + SauceBytes(1, 1, 40, 8, 1));
    Tally tally;
    for (Piece p : {Piece{"palette.xb", ""}, Piece{"small.xb", ""}, Piece{"forty.bin", "-c 40 -i"},
                    Piece{"wide.bin", ""}, Piece{"forty.ans", "-S"}})
        Compare(p, tally);
    std::printf("[ ansilove ] our files: %ld cells of blanks and blocks, %ld of other glyphs\n",
                tally.exactCells, tally.otherCells);
}

}  // namespace
