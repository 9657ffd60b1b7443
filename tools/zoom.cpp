// Zoom (Z): a 32 x 32 square of the page chosen with the fixed-size selection, shown
// as an overview and magnified five times in the work area right of the page, edited
// cell by cell and written back on Esc; q leaves the page as it was.
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/services.h"
#include "tools/zoom.h"

namespace {

// The window shows exactly the work area while zoomed.
constexpr int kWorkLeft = 320, kWorkTop = 150;

int WrapCell(int c) { return c < 1 ? 30 : c > 30 ? 1 : c; }

// The cursor cell's move for a movement key; false for other keys.
bool CellMove(const std::string& key, int& mx, int& my)
{
    mx = my = 0;
    if (key == kKeyUp) my = -1;
    else if (key == kKeyDown) my = 1;
    else if (key == kKeyLeft) mx = -1;
    else if (key == kKeyRight) mx = 1;
    else if (key == kKeyHome) mx = my = -1;
    else if (key == kKeyPgUp) mx = 1, my = -1;
    else if (key == kKeyEnd) mx = -1, my = 1;
    else if (key == kKeyPgDn) mx = my = 1;
    else return false;
    return true;
}

// The pan of a digit key, in tens of pixels; false for other keys.
bool PanMove(const std::string& key, int& px, int& py)
{
    if (key.size() != 1) return false;
    switch (key[0]) {
    case '8': px = 0, py = -1; return true;
    case '2': px = 0, py = 1; return true;
    case '4': px = -1, py = 0; return true;
    case '6': px = 1, py = 0; return true;
    case '7': px = -1, py = -1; return true;
    case '9': px = 1, py = -1; return true;
    case '1': px = -1, py = 1; return true;
    case '3': px = 1, py = 1; return true;
    }
    return false;
}

// The picker over the work area, placed by logical-screen lines whatever viewTop is;
// what lay beneath it comes back afterwards.
void ChooseCursorColour(ZoomView& z)
{
    CaptureImage(320, 150, 550, 300, workImage, kZoomUnderPicker);
    SetMenuLines({"Select a Cursor Color"});
    MenuBox(1, 370, 240 - ed.viewTop);
    int colour = ColorPicker(ed.drawColor, 350, 160 - ed.viewTop);
    z.colour = colour;
    ed.drawColor = static_cast<int16_t>(colour);
    PutImage(320, 150, workImage, kZoomUnderPicker, kPutCopy);
}

std::string FlashUntilKey(const ZoomView& z)
{
    for (;;) {
        FlashZoomCursor(z);
        std::string key = PollKey();
        if (!key.empty()) return key;
    }
}

// Edits until Esc (true: keep the edits, now in workImage) or q (false).
bool EditCells(ZoomView& z)
{
    for (;;) {
        std::string key = FlashUntilKey(z);
        int mx, my;
        if (CellMove(key, mx, my)) {
            z.zx = WrapCell(z.zx + mx);
            z.zy = WrapCell(z.zy + my);
        } else if (PanMove(key, mx, my)) {
            PanZoom(z, 10 * mx, 10 * my);
        } else if (key == "C" || key == "c") {
            ChooseCursorColour(z);
        } else if (key == "N" || key == "n") {
            z.nonDraw = !z.nonDraw;
        } else if (key == kKeyEsc) {
            PutImage(335, 160, workImage, kZoomOverview, kPutCopy);
            CaptureImage(336, 161, 395, 220, workImage, 0);
            return true;
        } else if (key == "q" || key == "Q") {
            return false;
        }
    }
}

}  // namespace

void ZoomIn()
{
    FillBox(kWorkLeft, kWorkTop, 639, 349, ed.menuBackColor);
    SelectRegion(kOn, 31, 31);
    if (ed.selLeft == kCancelledSelection) return;
    ZoomView z{};
    PlaceZoomContext(z);
    ArmTrap(2);
    bool resized = Trapped(ResizeBuffer(workImage, 0, kZoomLastElement));
    DisarmTrap();
    if (!resized) {   // a code 8 left over from a help page stops nothing
        ShowError(ed.errorCode);
        return;
    }
    SetUpZoomViews(z);
    z.zx = z.zy = 14;
    z.colour = ed.drawColor;
    z.nonDraw = false;
    SetDisplayStart(kWorkLeft, kWorkTop);
    bool keep = EditCells(z);
    SetDisplayStart(0, ed.viewTop);
    if (keep) PutImage(z.ox, z.oy, workImage, 0, kPutCopy);
    ResizeBuffer(workImage, 0, 0);
}
