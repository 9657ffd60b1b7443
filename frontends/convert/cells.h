// Character art as the converter holds it between reading and writing: a grid of text
// cells (character and the two colours it shows), the font its glyphs come from, the
// SAUCE record found with it; the readers of ANSI text, XBin and BIN, and what is made
// of a grid (pixels, or ANSI text again).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "frontends/convert/convert.h"

// The most that is read: larger art is refused before anything that size is allocated.
constexpr int kArtMaxColumns = 1000, kArtMaxLines = 100000;
constexpr long kArtMaxCells = 8000000;    // 80 columns of 100,000 lines
constexpr int kArtMaxEscapeBytes = 256;   // one escape sequence, ESC [ to its letter
constexpr long kArtMaxFileBytes = 128L << 20;   // 100,000 lines of 80 cells in colour fit
// Cells that clearing the screen, erasing lines and making room may touch in all, so
// that a small file of clears and far cursor moves can not take minutes.
constexpr long kArtMaxCellWork = 64000000;

// One text cell: colours are numbers of the grid's palette as shown (blink already
// resolved); the palette is the EGA's unless the file brings its own.
struct Cell {
    uint8_t ch = ' ', fg = 7, bg = 0;
    uint8_t set = 0;   // which 256 glyphs of a 512-character font
    bool operator==(const Cell&) const = default;
};

// The SAUCE record's fields that the converter uses; text fields in CP437, blanks cut.
struct SauceInfo {
    bool present = false;
    std::string title, author, group;
    int dataType = 0, fileType = 0, width = 0, lines = 0, flags = 0;
    size_t dataEnd = 0;   // bytes of the file before the record, its comments and EOF
};

std::array<uint32_t, 16> EgaColours();

struct CellGrid {
    int width = 0;    // cells a row (the column a line wraps after)
    int height = 0;   // rows
    int used = 0;     // columns that any character was written in
    std::vector<Cell> cells;
    std::array<uint32_t, 16> palette = EgaColours();   // 0xRRGGBB
    std::array<uint8_t, 16> ega = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // nearest
    // Glyphs of the file's own font (XBin), rows of one byte, bit 7 left; empty for
    // the 8 x 16 ROM font.
    int fontHeight = 16;
    std::vector<uint8_t> font;
    SauceInfo sauce;
    Cell& At(int column, int row) { return cells[size_t(row) * width + column]; }
    const Cell& At(int column, int row) const { return cells[size_t(row) * width + column]; }
};

// What can be wrong with a file of art; each has one text (ArtErrorText).
enum class ArtError {
    kNone,
    kFileTooLarge,
    kTooWide,
    kTooLong,
    kTooManyCells,
    kLongEscape,
    kTooMuchWork,
    kNoCharacters,
    kNotXbin,
    kXbinNoSize,
    kXbinFontHeight,
    kXbinCutInPalette,
    kXbinCutInFont,
    kXbinCutInImage,
    kXbinRunPastEnd,
    kBinHalfCell,
    kBinEmpty,
};
const char* ArtErrorText(ArtError error);

struct ArtOptions {
    int columns = 0;           // the wrap column of ANSI, the width of BIN; 0: the file's
    bool ice = false;          // blink means a bright background whatever the file says
    bool dropEditorTag = false;  // the editor's signature line is not read
};

// The SAUCE record at the end of the file, when there is one.
SauceInfo ReadSauce(const std::string& bytes);

// ANSI text (CP437 or UTF-8); note gets a remark for standard error (characters that
// CP437 lacks).
ArtError ReadAnsi(const std::string& bytes, const ArtOptions& options, CellGrid& grid,
                  std::string& note);
ArtError ReadXbin(const std::string& bytes, const ArtOptions& options, CellGrid& grid);
ArtError ReadBin(const std::string& bytes, const ArtOptions& options, CellGrid& grid);

// UTF-8 text: is it one (a byte-order mark, or valid UTF-8 holding block or box-drawing
// characters), and its characters in CP437. missing counts the characters CP437 lacks,
// blanked those that became a blank rather than the nearest block.
bool LooksLikeUtf8(const std::string& text);
std::string Utf8ToCp437Text(const std::string& text, long& missing, long& blanked);

// The EGA colour nearest to an RGB colour (the lower number on a tie).
int NearestEga(int r, int g, int b);

// Cell (c, l) as pixels (c, 2l) and (c, 2l + 1), over the used columns.
Picture PixelsOfCells(const CellGrid& grid);
// The pixels a glyph's top (bottom false) or bottom half shows in the colours.
int HalfColour(const CellGrid& grid, const Cell& cell, bool bottom);
// A picture as cells of half blocks, as the editor's converter chooses them: a bright
// background stays bright when exact, else it shows as its dark partner.
CellGrid CellsOfPicture(const Picture& picture, bool exact);

struct CellStyle {
    bool utf8 = false;        // UTF-8 characters and LF line ends
    bool truecolor = false;   // 24-bit SGR colours, each line sets both itself
};
// The grid as ANSI text; unwritable counts cells whose character CP437 text can not
// carry (they are written as blanks).
std::string AnsiOfCells(const CellGrid& grid, const CellStyle& style, long& unwritable);
// Does any cell show a bright background (which CP437 ANSI writes as blink, iCE)?
bool HasBrightBackground(const CellGrid& grid);
