// J: the jump factors, how far one arrow key moves the cursor in draw mode.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

void JumpFactors() {
    int t = ed.viewTop, back = ed.menuBackColor;
    FillBox(12, t + 12, 188, t + 36, back);
    BevelFrame(back + 8, 0, 10, t + 10, 188, t + 36);
    BevelFrame(back + 8, 0, 11, t + 11, 187, t + 35);
    MenuText("X Jump Factor", 26, t + 15, 9);
    MenuText("Y Jump Factor", 26, t + 23, 9);
    int item = ChooseItem(2, 19, 19);
    if (item == 1) ed.jumpX = NumberPrompt("New X Jump", 1, 50, 50, 140, 1);
    if (item == 2) ed.jumpY = NumberPrompt("New Y Jump", 1, 50, 50, 140, 1);
    RestorePage();
}
