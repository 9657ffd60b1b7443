// One cell of an ANSI text line (colours, escape and block character) and the red
// signature line that ends a wide enough file.
#include <algorithm>
#include <string>
#include "ansi/ansi_writer.h"
#include "core/commands.h"

const char* const kAnsiLineEnd = "\x1b[0m\r\n";

// Bright yellow on the red fill, framed by double bars: 40 characters.
const char* const kAnsiTagText = "\xba Maid wif Vexom Pixmonger Vershun 3.0 \xba";

std::string AnsiCell(AnsiLineState& line, int top, int bottom, bool small) {
    bool same = top == bottom;
    int fg = std::max(top, bottom), bg = std::min(top, bottom);
    if (small) {
        // The background can only be dark: the half that goes to it is darkened.
        if (top < fg && top > 7) top -= 8;
        if (top == fg && bottom > 7) bottom -= 8;
        fg = std::max(top, bottom);
        bg = std::min(top, bottom);
    }
    std::string out;
    if (fg != line.lastFg || bg != line.lastBg)
        out = small ? SmallEscape(line, fg, bg) : FastEscape(line, fg, bg);
    line.lastFg = fg;
    line.lastBg = bg;
    unsigned char c;
    if (same) c = fg < 8 ? ' ' : kFullBlock;
    else c = fg == top ? kUpperHalf : kLowerHalf;
    out += static_cast<char>(c);
    return out;
}

namespace {

// Fill characters alternate lower and upper half block along the whole line.
void AddFill(std::string& out, int& column, int count) {
    for (int i = 0; i < count; i++, column++)
        out += static_cast<char>(column % 2 == 0 ? kLowerHalf : kUpperHalf);
}

}  // namespace

std::string AnsiTagLine(int width) {
    const int textWidth = 40, tagColour = 4, textColour = 6;   // red fill, yellow text
    int left = (width - textWidth) / 2, right = width - textWidth - left;
    std::string out = std::string(1, kEsc) + "[1;" + std::to_string(AnsiColorCode(tagColour)) +
                      ";" + std::to_string(AnsiColorCode(tagColour) + 10) + "m";
    int column = 0;
    AddFill(out, column, left);
    out += std::string(1, kEsc) + "[" + std::to_string(AnsiColorCode(textColour)) + "m";
    out += kAnsiTagText;
    column += textWidth;
    out += std::string(1, kEsc) + "[" + std::to_string(AnsiColorCode(tagColour)) + "m";
    AddFill(out, column, right);
    return out + kAnsiLineEnd;
}
