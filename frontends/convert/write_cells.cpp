// Cells written as ANSI text again, each with its character and colours: CP437 with the
// 16 SGR colours (a bright background through blink, iCE), or for today's terminals
// UTF-8 characters and LF line ends, and 24-bit colours of the exact EGA values. A
// file's own palette is written as the nearest EGA colours.
#include <array>
#include <string>
#include "ansi/ansi_writer.h"
#include "frontends/convert/cells.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace {

// Bytes that CP437 text can not carry as characters: they move the cursor or end it.
bool Unwritable(uint8_t ch) { return ch == 9 || ch == 10 || ch == 13 || ch == 26 || ch == 27; }

// "38;2;R;G;B" (foreground) or "48;2;R;G;B" of each EGA colour, made once.
const std::string& TrueColour(int code, int colour) {
    static const auto kCodes = [] {
        std::array<std::array<std::string, 16>, 2> codes;
        for (int c = 0; c < 16; c++)
            for (int k = 0; k < 2; k++) {
                uint32_t rgb = kEgaPalette[c];
                codes[k][c] = (k ? "48;2;" : "38;2;") + std::to_string(rgb >> 16) + ";" +
                              std::to_string(rgb >> 8 & 255) + ";" + std::to_string(rgb & 255);
            }
        return codes;
    }();
    return kCodes[code == 48][colour];
}

class LineWriter {
public:
    LineWriter(const CellStyle& style, std::string& out) : style_(style), out_(out) {}

    void Put(const Cell& cell, int fg, int bg, long& unwritable) {
        if (style_.truecolor) TrueColourEscape(fg, bg);
        else if (fg != line_.lastFg || bg != line_.lastBg) Escape(fg, bg);
        uint8_t ch = cell.ch;
        if (style_.utf8) {
            out_ += Cp437ToUtf8(ch);
            return;
        }
        if (Unwritable(ch)) ch = ' ', unwritable++;
        out_ += char(ch);
    }

    // ESC [ 0 m when anything is set, then the line end unless the line wrapped.
    void End(bool wrapped) {
        if (changed_) out_ += "\x1b[0m";
        if (style_.utf8) out_ += '\n';
        else if (!wrapped) out_ += "\r\n";
    }

private:
    const CellStyle& style_;
    std::string& out_;
    AnsiLineState line_;
    bool changed_ = false;
    bool first_ = true;

    void Escape(int fg, int bg) {
        char text[kAnsiCellBytes];
        out_.append(text, PutIceEscape(text, line_, fg, bg, true));
        line_.lastFg = fg, line_.lastBg = bg;
        changed_ = true;
    }

    // Both colours at the first cell of a line, then each when it changes.
    void TrueColourEscape(int fg, int bg) {
        bool newFg = first_ || fg != line_.lastFg, newBg = first_ || bg != line_.lastBg;
        if (!newFg && !newBg) return;
        out_ += "\x1b[";
        if (newFg) out_ += TrueColour(38, fg);
        if (newFg && newBg) out_ += ';';
        if (newBg) out_ += TrueColour(48, bg);
        out_ += 'm';
        line_.lastFg = fg, line_.lastBg = bg;
        first_ = false;
        changed_ = true;
    }
};

}  // namespace

std::string AnsiOfCells(const CellGrid& grid, const CellStyle& style, long& unwritable) {
    std::string out;
    unwritable = 0;
    auto blank = [&](const Cell& c) {
        return c.ch == ' ' && c.set == 0 && grid.ega[c.fg] == 7 && grid.ega[c.bg] == 0;
    };
    for (int l = 0; l < grid.height; l++) {
        // Blanks of the default colours at the end of a line need not be written, but
        // in 24-bit colours each line paints its whole width; the last line keeps a
        // cell so that it is still there when read back.
        int end = grid.width;
        if (!style.truecolor)
            while (end > (l + 1 == grid.height ? 1 : 0) && blank(grid.At(end - 1, l))) end--;
        LineWriter line(style, out);
        for (int c = 0; c < end; c++) {
            const Cell& cell = grid.At(c, l);
            line.Put(cell, grid.ega[cell.fg], grid.ega[cell.bg], unwritable);
        }
        // A line full at 80 columns or more wraps by itself, as a reader wrapping
        // there expects (the width is recorded in the SAUCE record when it is not 80).
        line.End(end == grid.width && grid.width >= 80);
    }
    // Text whose last 128 bytes happen to start with "SAUCE" would be read as a record
    // and cut: a reset after it, which draws nothing, moves the end on.
    while (ReadSauce(out).present) out += "\x1b[0m";
    return out;
}

bool HasBrightBackground(const CellGrid& grid) {
    for (const Cell& c : grid.cells)
        if (grid.ega[c.bg] > 7) return true;
    return false;
}
