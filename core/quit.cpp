// Q: the only way out, after a Y/N question that waits for one of Y, y, N and n.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"

void Quit() {
    SetMenuLines({"Kwit? (Y/N)"});
    MenuBox(1, 50, 140);
    std::string key;
    do key = WaitForKey();
    while (key != "Y" && key != "y" && key != "N" && key != "n");
    if (key == "Y" || key == "y") {
        ed.quitRequested = kOn;
        if (ed.nonDrawMode == kOn) ed.nonDrawMode = 0;
        return;
    }
    RestorePage();
}
