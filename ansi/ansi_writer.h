// The pieces of an ANSI file that the two converters share: the writer state of a text
// line, the escape sequences of both variants, one cell, and the signature tag line.
#pragma once
#include <string>

// What the terminal shows after ESC "[0m", where every text line starts.
struct AnsiLineState {
    int lastFg = 7;       // foreground colour of the last cell written
    int lastBg = 0;       // background colour of the last cell written
    bool bold = false;    // the bold (bright foreground) attribute is on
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

// One cell of the top and bottom pixels: the escape (when the colours changed) and the
// character; the line state moves on.
std::string AnsiCell(AnsiLineState& line, int top, int bottom, bool small);

// The signature line for a picture W characters wide (W > 40), CR LF included.
std::string AnsiTagLine(int width);
// The 40 characters between the fills, as CP437 bytes.
extern const char* const kAnsiTagText;
