// One cell of an ANSI text line (colours, escape and block character) and the red
// signature line that ends a wide enough file.
#include <algorithm>
#include <string>
#include "ansi/ansi_writer.h"
#include "core/commands.h"

const char* const kAnsiLineEnd = "\x1b[0m\r\n";

// Bright yellow on the red fill, framed by double bars: 40 characters.
const char* const kAnsiTagText = "\xba Maid wif Vexom Pixmonger Vershun 3.0 \xba";

namespace {

// The character of a cell: when both pixels are alike a blank shows the background and
// a full block the foreground; otherwise the half of the foreground's pixel.
inline char CellCharacter(bool same, int fg, int top) {
    if (same) return fg < 8 ? ' ' : char(kFullBlock);
    return char(fg == top ? kUpperHalf : kLowerHalf);
}

}  // namespace

char* PutAnsiCell(char* out, AnsiLineState& line, int top, int bottom, bool small) {
    bool same = top == bottom;
    int fg = std::max(top, bottom), bg = std::min(top, bottom);
    if (small) {
        // The background can only be dark: the half that goes to it is darkened.
        if (top < fg && top > 7) top -= 8;
        if (top == fg && bottom > 7) bottom -= 8;
        fg = std::max(top, bottom);
        bg = std::min(top, bottom);
    }
    if (fg != line.lastFg || bg != line.lastBg)
        out = small ? PutSmallEscape(out, line, fg, bg) : PutFastEscape(out, line, fg, bg);
    line.lastFg = fg;
    line.lastBg = bg;
    *out++ = CellCharacter(same, fg, top);
    return out;
}

char* PutIceCell(char* out, AnsiLineState& line, int top, int bottom, bool small) {
    bool same = top == bottom;
    int fg = std::max(top, bottom), bg = std::min(top, bottom);
    // Under a full block the background is not seen: keep it dark, so no blink.
    if (same && fg > 7) bg = fg - 8;
    if (fg != line.lastFg || bg != line.lastBg) out = PutIceEscape(out, line, fg, bg, small);
    line.lastFg = fg;
    line.lastBg = bg;
    *out++ = CellCharacter(same, fg, top);
    return out;
}

std::string AnsiCell(AnsiLineState& line, int top, int bottom, bool small) {
    char text[kAnsiCellBytes];
    return std::string(text, PutAnsiCell(text, line, top, bottom, small));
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
