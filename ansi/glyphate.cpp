// The two converters of a selected region into an ANSI file: one cell a pixel column
// and two pixel rows, progress marked on screen with XOR pixels.
#include <algorithm>
#include <cstring>
#include <string>
#include "ansi/ansi_writer.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

// The region's cells: cell k (1..width) of text line j (1, 3, 5, ... up to
// selBottom - selTop) takes column selLeft + k and rows selTop + j and selTop + j + 1;
// -1 where that lies off the screen. The rows on the screen are captured in one piece.
AnsiPixels ReadRegion(int width) {
    AnsiPixels pixels;
    pixels.width = width;
    pixels.lines = std::max(0, (ed.selBottom - ed.selTop + 1) / 2);
    pixels.rows.assign(size_t(2 * pixels.lines) * width, int8_t(-1));
    int x1 = std::max(ed.selLeft + 1, 0), x2 = std::min(ed.selLeft + width, kScreenWidth - 1);
    int y1 = std::max(ed.selTop + 1, 0);
    int y2 = std::min(ed.selTop + 2 * pixels.lines, kScreenHeight - 1);
    if (x1 > x2 || y1 > y2) return pixels;
    ImageBuffer region = MakeBuffer(1, 0, int(BitmapImageSize(x1, y1, x2, y2)) - 1);
    CaptureImage(x1, y1, x2, y2, region, 0);
    int w, h;
    std::vector<uint8_t> shot = BitmapImagePixels(region, 0, w, h);
    for (int row = 0; row < h; row++) {
        int8_t* out = pixels.rows.data() + size_t(y1 + row - ed.selTop - 1) * width +
                      (x1 - ed.selLeft - 1);
        std::memcpy(out, shot.data() + size_t(row) * w, size_t(w));
    }
    return pixels;
}

// Progress: every converted pixel XORed with the menu text colour, a row at a time.
void MarkRegion(const AnsiPixels& pixels) {
    if (pixels.width <= 0) return;
    for (int row = 0; row < 2 * pixels.lines; row++) {
        int y = ed.selTop + 1 + row;
        DrawLineOp(kXor, ed.menuTextColor, ed.selLeft + 1, y, ed.selLeft + pixels.width, y);
    }
}

// Writes the text lines and the tag line to channel 1 in one piece; false when the
// write fails.
bool WriteAnsiPicture(bool small) {
    if (ed.selRight - ed.selLeft >= 80) ed.selRight = ed.selLeft + 79;
    AnsiPixels pixels = ReadRegion(std::max(0, ed.selRight - ed.selLeft));
    AnsiStyle style;
    style.small = small;
    style.tag = ed.tagOn != 0;
    std::string file = EncodeAnsi(pixels, style);
    MarkRegion(pixels);
    return Trapped(WriteText(1, file));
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

// The question before overwriting and the opening look the name up: the folder is
// read once for both.
void GlyphateFast() {
    KeepFolderNames();
    Glyphate(false);
    ForgetFolderNames();
}

void GlyphateSmall() {
    KeepFolderNames();
    Glyphate(true);
    ForgetFolderNames();
}
