// The stretched shapes of the adjustable shapes: connecting lines, a rectangle or a
// block whose second corner (or the whole shape) the keys move over saved background.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "tools/tool_support.h"

namespace {

struct Stretch {
    int mode;              // 1 connecting lines, 2 rectangle, 3 block
    int x1, y1, x2, y2;    // corner 1 and corner 2, kept on the page
};

// Direction of a movement key and whether it moves both corners; false for others.
bool MoveOfKey(const std::string& key, int& dx, int& dy, bool& both)
{
    static const struct { const std::string* extended; char digit; int dx, dy; } moves[] = {
        {&kKeyUp, '8', 0, -1},    {&kKeyDown, '2', 0, 1},
        {&kKeyLeft, '4', -1, 0},  {&kKeyRight, '6', 1, 0},
        {&kKeyHome, '7', -1, -1}, {&kKeyPgUp, '9', 1, -1},
        {&kKeyEnd, '1', -1, 1},   {&kKeyPgDn, '3', 1, 1},
    };
    for (const auto& m : moves) {
        if (key == *m.extended || (key.size() == 1 && key[0] == m.digit)) {
            dx = m.dx;
            dy = m.dy;
            both = key.size() == 1;
            return true;
        }
    }
    return false;
}

// Keeps the coordinates of the axes the move concerns on the page.
void ClampCorners(Stretch& s, int dx, int dy)
{
    if (dx < 0) { s.x1 = ClampLow(s.x1, 0); s.x2 = ClampLow(s.x2, 0); }
    if (dx > 0) { s.x1 = ClampHigh(s.x1, ed.pageRight); s.x2 = ClampHigh(s.x2, ed.pageRight); }
    if (dy < 0) { s.y1 = ClampLow(s.y1, 0); s.y2 = ClampLow(s.y2, 0); }
    if (dy > 0) { s.y1 = ClampHigh(s.y1, ed.pageBottom); s.y2 = ClampHigh(s.y2, ed.pageBottom); }
}

void SaveBackground(const Stretch& s)
{
    Trapped(CaptureImage(ClampHigh(s.x1, s.x2), ClampHigh(s.y1, s.y2), ClampLow(s.x1, s.x2),
                         ClampLow(s.y1, s.y2), workImage, 0));
}

void DrawStretch(const Stretch& s)
{
    if (s.mode == 1) DrawLine(s.x1, s.y1, s.x2, s.y2, ed.drawColor, -1);
    else if (s.mode == 2) DrawBox(s.x1, s.y1, s.x2, s.y2, ed.drawColor, -1);
    else FillBox(s.x1, s.y1, s.x2, s.y2, ed.drawColor);
}

void MoveStretch(Stretch& s, int dx, int dy, bool both, int step)
{
    PutImage(ClampHigh(s.x1, s.x2), ClampHigh(s.y1, s.y2), workImage, 0, kPutCopy);
    s.x2 += dx * step;
    s.y2 += dy * step;
    if (both) {
        s.x1 += dx * step;
        s.y1 += dy * step;
    }
    ClampCorners(s, dx, dy);
    SaveBackground(s);
    DrawStretch(s);
}

void ScrollWindow(int delta)
{
    if (delta > 0 && ed.viewTop < 149) ed.viewTop++;
    if (delta < 0 && ed.viewTop > 0) ed.viewTop--;
    SetDisplayStart(0, ed.viewTop);
    FlushKeyboard();
}

}  // namespace

void StretchShape(int mode)
{
    Stretch s{mode, ed.cursorX, ed.cursorY, ed.cursorX, ed.cursorY};
    SaveBackground(s);
    KeyRepeat repeat;
    for (;;) {
        std::string key = WaitForKey();
        CountKeyRepeat(repeat, key);
        int dx = 0, dy = 0;
        bool both = false;
        if (MoveOfKey(key, dx, dy, both)) {
            MoveStretch(s, dx, dy, both, repeat.step);
        } else if (key == "+") {
            ed.drawColor = ed.drawColor + 1 > 15 ? 0 : ed.drawColor + 1;
        } else if (key == "-") {
            ed.drawColor = ed.drawColor - 1 < 0 ? 15 : ed.drawColor - 1;
        } else if (key == ">") {
            ScrollWindow(1);
        } else if (key == "<") {
            ScrollWindow(-1);
        } else if (key == kKeyEnter) {
            s.x1 = s.x2;
            s.y1 = s.y2;
            SaveBackground(s);
            if (mode != 1) return;
        } else if (key == kKeyEsc) {
            return;
        }
    }
}
