// Write text (W): types characters in the chosen ROM font from the cursor position on,
// with a flickering cell as the text cursor that the arrows move; Esc ends it.
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/services.h"

namespace {

constexpr int kScreenRight = kScreenWidth - 1, kScreenBottom = kScreenHeight - 1;
constexpr int kCellWidth = 8;

// The writing position: the top left of the next character's cell.
struct Pen {
    int x, y;
    int lineStart;   // where Enter and a wrap return to
};

// Flickers the cell at the pen black, red and white over its own picture until a key
// comes. Only the part of the cell on the screen is shown; none when the saved
// picture could not be taken.
std::string FlickerUntilKey(const Pen& pen)
{
    int x2 = ClampHigh(pen.x + kCellWidth - 1, kScreenRight);
    int y2 = ClampHigh(pen.y + ed.textFontHeight - 1, kScreenBottom);
    bool shown = CaptureImage(pen.x, pen.y, x2, y2, workImage, 0);
    for (;;) {
        if (shown) {
            FillBox(pen.x, pen.y, x2, y2, 0);
            FillBox(pen.x, pen.y, x2, y2, 4);
            FillBox(pen.x, pen.y, x2, y2, 15);
            PutImage(pen.x, pen.y, workImage, 0, kPutCopy);
        }
        std::string key = PollKey();
        if (!key.empty()) return key;
    }
}

// A character whose cell would pass the screen's right edge goes to the line start one
// font height down; one whose cell would still pass the bottom is not taken.
void TypeCharacter(Pen& pen, int code)
{
    int f = ed.textFontHeight;
    if (pen.x + kCellWidth - 1 > kScreenRight) {
        if (pen.y + 2 * f - 1 > kScreenBottom) return;
        pen.x = pen.lineStart;
        pen.y += f;
    }
    if (pen.y + f - 1 > kScreenBottom) return;
    DrawChar(ed.textDrawMode, code, pen.x, pen.y, ed.textForeColor, ed.textBackColor);
    pen.x += kCellWidth + ed.textLetterGap;
}

// One key; false for Esc.
bool HandleKey(Pen& pen, const std::string& key)
{
    int f = ed.textFontHeight;
    if (key == kKeyEsc) return false;
    if (key == kKeyUp) {
        if (pen.y - f > 0) pen.y -= f;
    } else if (key == kKeyDown) {
        if (pen.y + f < ed.pageBottom) pen.y += f;
    } else if (key == kKeyLeft) {
        if (pen.x - kCellWidth > 0) pen.x -= kCellWidth;
    } else if (key == kKeyRight) {
        if (pen.x + kCellWidth < ed.pageRight) pen.x += kCellWidth;
    } else if (key == kKeyEnter) {
        pen.x = pen.lineStart;
        if (pen.y + f < ed.pageBottom) pen.y += f;
    } else if (key.size() == 1) {
        int code = static_cast<unsigned char>(key[0]);
        if (code >= 32 && code <= 254) TypeCharacter(pen, code);
    }
    return true;
}

}  // namespace

void WriteText()
{
    ResizeBuffer(workImage, 0, 2000);
    SelectFont(ed.textFontHeight);
    Pen pen{ed.cursorX, ed.cursorY, ed.cursorX};
    while (HandleKey(pen, FlickerUntilKey(pen))) {
    }
    SelectFont(8);   // the font of the menus and dialogs
    ResizeBuffer(workImage, 0, 1);
    // U right after W keeps the text.
    CaptureImage(0, 0, ed.pageRight, ed.pageBottom, undoImage, 0);
}
