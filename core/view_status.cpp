// V: a panel with the cursor position and the colours and rule in use.
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

// A number as the status panel writes it: a blank before it unless it is negative.
static std::string Signed(int n) { return (n >= 0 ? " " : "") + std::to_string(n); }

void ViewStatus() {
    int t = ed.viewTop, back = ed.menuBackColor;
    BlankDisplay(1);
    FillBox(10, t + 10, 310, t + 150, back);
    BevelFrame(back + 8, 0, 10, t + 10, 310, t + 150);
    BevelFrame(back + 8, 0, 11, t + 11, 309, t + 149);
    MenuText("X Coordinate =" + Signed(ed.cursorX), 18, t + 15);
    MenuText("Y Coordinate =" + Signed(ed.cursorY), 18, t + 26);
    MenuText("Cursor Color = " + ColorName(ed.drawColor), 18, t + 37);
    MenuText("Fill Color = " + ColorName(ed.fillColor), 18, t + 48);
    MenuText("Boarder Color = " + ColorName(ed.borderColor), 18, t + 59);
    MenuText("Text Color = " + ColorName(ed.textForeColor), 18, t + 70);
    MenuText("Text Background Color = " + ColorName(ed.textBackColor), 18, t + 81);
    MenuText("Filling rewlz = ", 18, t + 92);
    MenuText(FillRuleName(ed.fillRule), 26, t + 103);
    BlankDisplay(0);
    WaitForKey();
    RestorePage();
}
