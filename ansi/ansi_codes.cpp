// The SGR colour codes of the screen colours and the escape sequences of the fast and
// the small converter.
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

// Steps 1 to 3 of both variants: "1" brightens, "0" resets both colours.
struct EscapeStart {
    std::string text;
    bool sep = false;          // a parameter was written, the next needs ";"
    bool brightened = false;   // "1" was written
    bool reset = false;        // "0" was written
};

EscapeStart StartEscape(AnsiLineState& line, int fg) {
    EscapeStart e;
    e.text = std::string(1, kEsc) + "[";
    if (fg > 7 && !line.bold) {
        e.text += "1";
        line.bold = true;
        e.sep = e.brightened = true;
    }
    if (fg < 8 && line.bold) {
        e.text += "0";
        line.bold = false;
        e.sep = e.reset = true;
    }
    return e;
}

void AddParameter(EscapeStart& e, int code) {
    if (e.sep) e.text += ";";
    e.text += std::to_string(code);
    e.sep = true;
}

}  // namespace

std::string FastEscape(AnsiLineState& line, int fg, int bg) {
    bool fgChanged = fg != line.lastFg, bgChanged = bg != line.lastBg;
    EscapeStart e = StartEscape(line, fg);
    bool boldChanged = e.brightened || e.reset;
    if (fgChanged || boldChanged) AddParameter(e, AnsiColorCode(fg));
    if (bgChanged || boldChanged) AddParameter(e, AnsiColorCode(bg) + 10);
    return e.text + "m";
}

std::string SmallEscape(AnsiLineState& line, int fg, int bg) {
    bool fgChanged = fg != line.lastFg, bgChanged = bg != line.lastBg;
    int lastFg = line.lastFg;
    EscapeStart e = StartEscape(line, fg);
    bool writeFg = fgChanged || e.reset;
    if (e.reset && fg == 7) writeFg = false;              // "0" already gives grey
    if (e.brightened && fg == lastFg + 8) writeFg = false; // "1" alone brightens the hue
    if (writeFg) AddParameter(e, AnsiColorCode(fg));
    bool writeBg = bgChanged || e.reset;
    if (e.reset && bg == 0) writeBg = false;              // "0" already gives black
    if (writeBg) AddParameter(e, AnsiColorCode(bg) + 10);
    return e.text + "m";
}
