// J: the jump factors, how far one arrow key moves the cursor in draw mode.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"

void JumpFactors() {
    static const char* const kItems[2] = {"X Jump Factor", "Y Jump Factor"};
    ItemMenu(kItems, 2, 188, 188);
    int item = ChooseItem(2, 19, 19);
    if (item == 1) ed.jumpX = NumberPrompt("New X Jump", 1, 50, 50, 140, 1);
    if (item == 2) ed.jumpY = NumberPrompt("New Y Jump", 1, 50, 50, 140, 1);
    RestorePage();
}
