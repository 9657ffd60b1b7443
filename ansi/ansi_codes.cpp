// The SGR colour codes of the screen colours and the escape sequences of the fast and
// the small converter, written straight into the output.
#include <cstring>
#include <string>
#include "ansi/ansi_writer.h"
#include "core/commands.h"

int AnsiColorCode(int colour) {
    // ANSI counts red, green, blue from bit 0; the screen counts blue, green, red.
    static const int kCodes[8] = {30, 34, 32, 36, 31, 35, 33, 37};
    if (colour < 0 || colour > 15) return 0;
    return kCodes[colour & 7];
}

namespace {

// The parameters of one escape sequence as they are written.
struct EscapeWriter {
    char* out;
    bool sep = false;          // a parameter was written, the next needs ";"

    inline void Add(int code) {   // codes are 0 to 47
        if (sep) *out++ = ';';
        if (code >= 10) *out++ = char('0' + code / 10);
        *out++ = char('0' + code % 10);
        sep = true;
    }
};

// What an escape sequence of the two variants holds: "1" (brighten) or "0" (reset)
// first, then the foreground code, then the background code, each one when asked for.
enum EscapeStart { kNoStart, kBrighten, kReset };

// Every such sequence for every pair of colours (-1 to 15), ready to copy: 15 bytes of
// text and its length in the last byte. Built once, it keeps number formatting out of
// the converters' inner loop.
struct EscapeTable {
    static constexpr int kColours = 17;
    char text[kColours][kColours][3][2][2][16];

    EscapeTable() {
        for (int fg = -1; fg < 16; fg++)
            for (int bg = -1; bg < 16; bg++)
                for (int start = 0; start < 3; start++)
                    for (int f = 0; f < 2; f++)
                        for (int b = 0; b < 2; b++) {
                            char* entry = text[fg + 1][bg + 1][start][f][b];
                            EscapeWriter w{entry};
                            *w.out++ = kEsc;
                            *w.out++ = '[';
                            if (start == kBrighten) w.Add(1);
                            if (start == kReset) w.Add(0);
                            if (f) w.Add(AnsiColorCode(fg));
                            if (b) w.Add(AnsiColorCode(bg) + 10);
                            *w.out++ = 'm';
                            entry[15] = char(w.out - entry);
                        }
    }
};
const EscapeTable kEscapes;

inline char* PutEscape(char* out, int fg, int bg, EscapeStart start, bool writeFg,
                       bool writeBg) {
    if (unsigned(fg + 1) >= 17 || unsigned(bg + 1) >= 17) {   // no screen colour
        EscapeWriter w{out};
        *w.out++ = kEsc;
        *w.out++ = '[';
        if (start == kBrighten) w.Add(1);
        if (start == kReset) w.Add(0);
        if (writeFg) w.Add(AnsiColorCode(fg));
        if (writeBg) w.Add(AnsiColorCode(bg) + 10);
        *w.out++ = 'm';
        return w.out;
    }
    const char* entry = kEscapes.text[fg + 1][bg + 1][start][writeFg][writeBg];
    std::memcpy(out, entry, 16);   // the cell's room holds the spare bytes
    return out + entry[15];
}

// Steps 1 to 3 of both variants: "1" brightens, "0" resets both colours.
inline EscapeStart StartEscape(AnsiLineState& line, int fg) {
    if (fg > 7 && !line.bold) {
        line.bold = true;
        return kBrighten;
    }
    if (fg < 8 && line.bold) {
        line.bold = false;
        return kReset;
    }
    return kNoStart;
}

}  // namespace

char* PutFastEscape(char* out, AnsiLineState& line, int fg, int bg) {
    bool fgChanged = fg != line.lastFg, bgChanged = bg != line.lastBg;
    EscapeStart start = StartEscape(line, fg);
    bool boldChanged = start != kNoStart;
    return PutEscape(out, fg, bg, start, fgChanged || boldChanged, bgChanged || boldChanged);
}

char* PutSmallEscape(char* out, AnsiLineState& line, int fg, int bg) {
    bool fgChanged = fg != line.lastFg, bgChanged = bg != line.lastBg;
    int lastFg = line.lastFg;
    EscapeStart start = StartEscape(line, fg);
    bool reset = start == kReset, brightened = start == kBrighten;
    bool writeFg = fgChanged || reset;
    if (reset && fg == 7) writeFg = false;              // "0" already gives grey
    if (brightened && fg == lastFg + 8) writeFg = false; // "1" alone brightens the hue
    bool writeBg = bgChanged || reset;
    if (reset && bg == 0) writeBg = false;              // "0" already gives black
    return PutEscape(out, fg, bg, start, writeFg, writeBg);
}

// iCE colours: bold brightens the foreground, blink the background; "0" is the only way
// back, so a reset is followed by the attributes and colours still wanted. The fast
// variant then repeats both colours; the small one writes a colour only when the hue
// the terminal shows is not the wanted one.
char* PutIceEscape(char* out, AnsiLineState& line, int fg, int bg, bool small) {
    bool wantBold = fg > 7, wantBlink = bg > 7;
    EscapeWriter w{out};
    *w.out++ = kEsc;
    *w.out++ = '[';
    int shownFg = line.lastFg, shownBg = line.lastBg;
    bool attributes = false;
    if ((line.bold && !wantBold) || (line.blink && !wantBlink)) {
        w.Add(0);
        line.bold = line.blink = false;
        shownFg = 7, shownBg = 0;
        attributes = true;
    }
    if (wantBold && !line.bold) w.Add(1), line.bold = true, attributes = true;
    if (wantBlink && !line.blink) w.Add(5), line.blink = true, attributes = true;
    bool writeFg, writeBg;
    if (small) {
        writeFg = AnsiColorCode(fg) != AnsiColorCode(shownFg);
        writeBg = AnsiColorCode(bg) != AnsiColorCode(shownBg);
    } else {
        writeFg = attributes || fg != line.lastFg;
        writeBg = attributes || bg != line.lastBg;
    }
    if (writeFg) w.Add(AnsiColorCode(fg));
    if (writeBg) w.Add(AnsiColorCode(bg) + 10);
    *w.out++ = 'm';
    return w.out;
}

std::string FastEscape(AnsiLineState& line, int fg, int bg) {
    char text[kAnsiCellBytes];
    return std::string(text, PutFastEscape(text, line, fg, bg));
}

std::string SmallEscape(AnsiLineState& line, int fg, int bg) {
    char text[kAnsiCellBytes];
    return std::string(text, PutSmallEscape(text, line, fg, bg));
}
