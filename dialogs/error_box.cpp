// The error trap and the error box; the fatal messages of the start-up.
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/services.h"

const char* const kNoEgaMessage = "Sorry, but This program rekwiyerz an EGA or Better Monitor.";
const char* const kTitleMissingMessage =
    "Sorry, but tha file Pxm3.PIC iz missing or haz been alterd.";

static int armedCode = 0;   // the code a failing step leaves, 0 when no trap is armed

void ArmTrap(int code) { armedCode = code; }
void DisarmTrap() { armedCode = 0; }

bool Trapped(bool ok) {
    if (!ok && armedCode != 0) ed.errorCode = armedCode;
    return ok;
}

// The lines of the box for a code; n = 0 for the silent ones.
static int ErrorLines(int code, const std::string& name) {
    const std::string more = "Press a key to Continyew";
    switch (code) {
    case 1: SetMenuLines({"Error: Bad File Name ", more}); return 2;
    case 2: SetMenuLines({"Error: Not enuff Memory", more}); return 2;
    case 4: SetMenuLines({"Error: RUV.PIC Not found", more}); return 2;
    case 6: SetMenuLines({"Error: " + name + " Not found", more}); return 2;
    case 7:
        SetMenuLines({"Error: Loading wrong file", "format or loading too close",
                      "to screen boundry.         "});
        return 3;
    }
    return 0;
}

void ShowError(int code, const std::string& name) {
    int n = ErrorLines(code, name);
    if (n == 0) return;
    if (code == 6) AbandonFile(1);   // a file the load's opening made goes again
    MenuBox(n, 20, 20);
    WaitForKey();
    FlushKeyboard();
    RestorePage();
    ed.errorCode = 0;
}
