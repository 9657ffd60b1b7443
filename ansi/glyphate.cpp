// The two converters of a selected region into an ANSI file: one cell a pixel column
// and two pixel rows, progress marked on screen with XOR pixels.
#include <string>
#include "ansi/ansi_writer.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

// Text line j: cells k = 1..width take column selLeft + k, rows selTop + j and + j + 1.
std::string AnsiTextLine(int j, int width, bool small) {
    AnsiLineState line;
    std::string out;
    int y = ed.selTop + j;
    for (int k = 1; k <= width; k++) {
        int x = ed.selLeft + k;
        out += AnsiCell(line, GetPixel(x, y), GetPixel(x, y + 1), small);
        SetPixelOp(kXor, ed.menuTextColor, x, y);
        SetPixelOp(kXor, ed.menuTextColor, x, y + 1);
    }
    return out + kAnsiLineEnd;
}

// Writes the text lines and the tag line to channel 1; false when a write fails.
bool WriteAnsiPicture(bool small) {
    if (ed.selRight - ed.selLeft >= 80) ed.selRight = ed.selLeft + 79;
    int width = ed.selRight - ed.selLeft;
    for (int j = 1; j <= ed.selBottom - ed.selTop; j += 2)
        if (!Trapped(WriteText(1, AnsiTextLine(j, width, small)))) return false;
    if (ed.tagOn != 0 && width > 40)
        if (!Trapped(WriteText(1, AnsiTagLine(width)))) return false;
    return true;
}

void Glyphate(bool small) {
    std::string name = TextPrompt(24, "FileName: ", 10, 60, ed.menuTextColor, ed.menuBackColor);
    if (IsOpen(1)) CloseFile(1);
    ArmTrap(1);
    int keep = ConfirmOverwrite(name);
    bool ok = ed.errorCode != 1;   // the question could not even open the file
    if (ok && keep != 0) {
        DisarmTrap();
        return;
    }
    ok = ok && Trapped(OpenFile(1, name, kOutput));
    if (ok) {
        RestorePage();
        ok = WriteAnsiPicture(small);
    }
    ok = Trapped(CloseFile(1)) && ok;
    DisarmTrap();
    if (!ok) {
        ShowError(1);   // puts the page back as well
        return;
    }
    RestorePage();
}

}  // namespace

void GlyphateFast() { Glyphate(false); }
void GlyphateSmall() { Glyphate(true); }
