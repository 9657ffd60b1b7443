// The program sequence: buffers, configuration, the title screen, the drawing loop and
// the exit screen; and the return to graphics after a text screen.
#include <string>
#include "core/commands.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "platform/textscreen.h"

void ConfigurationStep(bool onGraphicsPage) {
    Randomize(SecondsSinceMidnight());
    ed.pageImageBytes = PlaneImageSize(15, 0, 0, 319, 349);
    ResizeBuffer(undoImage, 0, ed.pageImageBytes / 4 + 1);
    ResizeBuffer(titlePictureBuffer, 0, 4000);
    SetInitialValues(!onGraphicsPage);
    ReadConfig(onGraphicsPage);
    if (onGraphicsPage) TakeConfiguredPencil();   // at the start the title does it
}

void ReturnToGraphics(bool blank) {
    EnterGraphicsScreen();
    SetVideoMode(13);
    SetLogicalScreen(640, 350);
    if (blank) BlankDisplay(-1);
    PutImage(0, 0, undoImage, 0, kPutXor);
    SetDisplayStart(0, ed.viewTop);
    if (blank) BlankDisplay(0);
}

int RunPixmonger() {
    AllocateBuffers();
    ConfigurationStep(false);
    if (!ShowTitle()) {   // its message goes to the terminal too: the window closes
        EchoTextScreen();
        return 1;
    }
    DrawingLoop();
    ExitScreen();
    EchoTextScreen();
    return 0;
}
