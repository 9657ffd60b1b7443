// Paint fill (P, *): floods the area around the cursor by the current filling rule,
// behind a fence right of the page and under the Zeruziz Ivav.
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"

namespace {

// Element of foolFrames where the page under the fool is kept.
constexpr int kFoolBackground = 9800;

void Fence(int colour)
{
    DrawLine(ed.pageRight + 1, 0, ed.pageRight + 1, 349, colour, -1);
}

}  // namespace

void PaintFill()
{
    int foolY = ed.viewTop + 50;
    if (ed.foolOn) PutImage(ed.foolX, foolY, foolFrames, kFoolBackground, kPutCopy);

    // The cursor paints the drawing colour under itself; a fill can not start on its
    // own border, so that pixel gets another colour first.
    if (ed.borderColor == ed.drawColor && (ed.fillRule == 1 || ed.fillRule == 2))
        SetPixel(ed.cursorX, ed.cursorY, ed.drawColor == 0 ? 15 : ed.drawColor - 1);

    Fence(ed.borderColor);
    if (ed.fillRule == 1) {
        FloodFill(ed.cursorX, ed.cursorY, ed.fillColor, ed.borderColor);
    } else if (ed.fillRule == 2) {
        if (!ed.fillPattern.empty())
            FloodFillTiled(ed.cursorX, ed.cursorY, ed.fillPattern, ed.borderColor);
    } else if (ed.fillRule == 3) {
        FillUntilOther(kReplace, ed.fillColor, ed.cursorX, ed.cursorY);
    }
    Fence(0);

    if (ed.foolOn)
        CaptureImage(ed.foolX, foolY, ed.foolX + 50, foolY + 55, foolFrames, kFoolBackground);
}
