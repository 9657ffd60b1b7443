// The pieces of an ANSI file that the converters share: the writer state of a text
// line, the escape sequences of both variants, one cell, the signature tag line, and
// the encoding of a whole picture that the editor's converters and pixmonger-convert
// both use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the terminal shows after ESC "[0m", where every text line starts.
struct AnsiLineState {
    int lastFg = 7;       // foreground colour of the last cell written
    int lastBg = 0;       // background colour of the last cell written
    bool bold = false;    // the bold (bright foreground) attribute is on
    bool blink = false;   // the blink attribute is on (iCE colours: bright background)
};

constexpr char kEsc = 27;
constexpr unsigned char kFullBlock = 219, kUpperHalf = 223, kLowerHalf = 220,
                        kDoubleBar = 186;
// Every text line, the tag line too, ends with a reset and CR LF.
extern const char* const kAnsiLineEnd;

// The escape sequence for a cell of colours fg and bg; it updates the bold flag.
std::string FastEscape(AnsiLineState& line, int fg, int bg);
// The same without the parameters that can not change what the terminal shows.
std::string SmallEscape(AnsiLineState& line, int fg, int bg);
// Both written at out; they return the end.
char* PutFastEscape(char* out, AnsiLineState& line, int fg, int bg);
char* PutSmallEscape(char* out, AnsiLineState& line, int fg, int bg);
// The escape of an iCE cell: blink for a bright background, in either variant.
char* PutIceEscape(char* out, AnsiLineState& line, int fg, int bg, bool small);

// One cell of the top and bottom pixels: the escape (when the colours changed) and the
// character; the line state moves on.
std::string AnsiCell(AnsiLineState& line, int top, int bottom, bool small);
// The same written at out (at most kAnsiCellBytes bytes); returns the end.
constexpr int kAnsiCellBytes = 24;
char* PutAnsiCell(char* out, AnsiLineState& line, int top, int bottom, bool small);
// A cell in iCE colours: a bright background is written with the blink attribute, so
// every cell shows both its pixels exactly.
char* PutIceCell(char* out, AnsiLineState& line, int top, int bottom, bool small);

// The signature line for a picture W characters wide (W > 40), CR LF included.
std::string AnsiTagLine(int width);
// The 40 characters between the fills, as CP437 bytes.
extern const char* const kAnsiTagText;

// The pixels of a picture as the converters read them: text line j takes its top
// pixels from row 2j and its bottom pixels from row 2j + 1; -1 stands for a pixel that
// is not there (below the screen).
struct AnsiPixels {
    int width = 0;              // cells a text line
    int lines = 0;              // text lines
    std::vector<int8_t> rows;   // 2 * lines rows of width colours, top row first
};

struct AnsiStyle {
    bool small = false;   // the small variant's escapes
    bool tag = false;     // the tag line follows when the picture is wider than 40
    bool ice = false;     // bright backgrounds through blink (not the editor's files)
};

// The whole file: every text line ended by ESC "[0m" CR LF, then the tag line.
std::string EncodeAnsi(const AnsiPixels& pixels, const AnsiStyle& style);
