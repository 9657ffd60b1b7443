// The cursor manager (C): the drawing colour, the adjustable cursor's width and
// height, and the cursor style; choosing the pencil takes its picture and mask from
// the sprite sheet (or draws a plain stand-in when the sheet can not be read).
#include <string>
#include "core/commands.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

constexpr int kSkipCapture = 898;

// A bevelled panel in the menu colours, its frames one pixel apart.
void Panel(int x1, int y1, int x2, int y2) {
    FillBox(x1, y1, x2, y2 - 1, ed.menuBackColor);
    BevelFrame(ed.menuBackColor + 8, 0, x1, y1, x2, y2);
    BevelFrame(ed.menuBackColor + 8, 0, x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

int MainPanel() {
    int t = ed.viewTop, h = ed.menuLineHeight;
    Panel(10, t + 10, 200, t + 25 + 4 * h);
    int back = ed.menuBackColor;
    if (back == ed.drawColor) back = ed.menuBackColor == 15 ? 4 : 15;
    MenuTextIn("Select Cersor Color ", 25, t + 20, ed.drawColor, back, 8);
    MenuTextIn("Select Cersor Width ", 25, t + 20 + h, ed.menuTextColor, ed.menuBackColor, 8);
    MenuTextIn("Select Cersor Hite  ", 25, t + 20 + 2 * h, ed.menuTextColor, ed.menuBackColor, 8);
    MenuTextIn("Select Cersor Style ", 25, t + 20 + 3 * h, ed.menuTextColor, ed.menuBackColor, 8);
    return ChooseItem(4, 19, 22);
}

void ChooseColor() {
    SetMenuLines({"Select a Cursor Color"});
    MenuBox(1, 50, 140);
    ed.drawColor = static_cast<int16_t>(ColorPicker(ed.drawColor, 40, 40));
}

// Width or height of the box cursor; the other styles have a fixed size.
void ChooseSize(const std::string& label, int max, int16_t& field) {
    if (ed.cursorStyle == 1) {
        field = static_cast<int16_t>(NumberPrompt(label, 1, max, 50, 140, 1));
        return;
    }
    SetMenuLines({"Cursor dimentions fixed", "except with ajustabul ", "cursor.",
                  "Press a key to Continyew"});
    MenuBox(4, 20, 20);
    WaitForKey();
    FlushKeyboard();
    RestorePage();
}

int StylePanel() {
    int t = ed.viewTop, h = ed.menuLineHeight;
    Panel(20, t + 20, 186, t + 35 + 3 * h);
    MenuText("Ajustabul Cursor ", 35, t + 30);
    MenuText("Target Cursor    ", 35, t + 30 + h);
    MenuText("Pencil Cursor    ", 35, t + 30 + 2 * h);
    return ChooseItem(3, 29, 32);
}

// The pencil's picture and mask from the sheet, then the pencil drawn at once.
void TakeUpPencil() {
    TakePencilPictures();
    RestorePage();
    ClampPencil();
    SavePageUnderPencil();
    PokeWord(cursorImages, kSkipCapture, -1);
    DrawPencil();
}

}  // namespace

void CursorManager() {
    int oldStyle = ed.cursorStyle;
    bool pencilChosen = false;
    switch (MainPanel()) {
    case 1: ChooseColor(); break;
    case 2: ChooseSize("New Cersor Width", ed.pageRight + 1, ed.cursorWidth); break;
    case 3: ChooseSize("New Cersor Hite", ed.pageBottom + 1, ed.cursorHeight); break;
    case 4: {
        int style = StylePanel();
        if (style >= 1 && style <= 3) ed.cursorStyle = static_cast<int16_t>(style);
        if (style == 3) {
            pencilChosen = true;
            TakeUpPencil();
        }
        break;
    }
    }
    if (!pencilChosen) RestorePage();
    if (oldStyle == 3 && (ed.cursorStyle == 1 || ed.cursorStyle == 2)) TakePencilOff();
}
