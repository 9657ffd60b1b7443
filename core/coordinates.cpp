// X and Y: put the cursor on a typed page column or line.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"

void NewXCoordinate() {
    ed.cursorX = NumberPrompt("New X Coordinate:", 0, ed.pageRight, 20, 170, ed.cursorX);
    RestorePage();
}

void NewYCoordinate() {
    ed.cursorY = NumberPrompt("New Y Coordinate:", 0, ed.pageBottom, 20, 170, ed.cursorY);
    RestorePage();
}
