// The command shell of the web page: a browser has no shell to run, so the text
// screen says so on one line and the editor comes back at the next key.
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"

bool RunShell() {
    PrintText("Thare iz no shell in a web browzer.  Press any key to retern.", true);
    TheMachine().textCursorOn = true;
    while (PollKeyStill(kNothingDue).empty()) {}   // the cursor blinks by itself
    TheMachine().textCursorOn = false;
    return true;
}
