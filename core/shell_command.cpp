// The O command: the user's shell on the 80-column text screen, left with EXIT, then
// back to graphics with the page as it was.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/services.h"
#include "platform/textscreen.h"

void ShellCommand() {
    TakeSnapshot();
    EnterTextScreen();
    PrintText("Type 'EXIT' to retern", true);
    ArmTrap(2);
    Trapped(RunShell());
    ReturnToGraphics(false);
    if (ed.errorCode != 0) ShowError(ed.errorCode, "");
    DisarmTrap();
}
