// The program sequence: buffers, configuration, graphics set-up, the drawing loop and
// the exit; and the return to graphics after a text screen.
#include <string>
#include "core/commands.h"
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
}

// Graphics mode 13 with the 640 x 350 logical screen, shown from line viewTop.
static void SetUpWindow() {
    SetVideoMode(13);
    SetLogicalScreen(640, 350);
    SetDisplayStart(0, ed.viewTop);
}

// The empty page in pageColor, everything beside it black, and the snapshots taken.
static void PrepareEmptyPage() {
    FillBox(0, 0, 639, 349, 0);
    FillBox(0, 0, ed.pageRight, ed.pageBottom, ed.pageColor);
    CaptureImage(0, 0, ed.pageRight, ed.pageBottom, undoImage, 0);
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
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

// Prints a fatal message on the text screen and echoes it, since the window closes.
static int Fatal(const char* message) {
    PrintText(message, true);
    EchoTextScreen();
    return 1;
}

int RunPixmonger() {
    AllocateBuffers();
    ConfigurationStep(false);
    if (!EnterGraphicsScreen()) return Fatal(kNoEgaMessage);
    if (ed.errorCode != 0) ShowError(ed.errorCode);
    SetUpWindow();
    PrepareEmptyPage();
    DrawingLoop();
    EnterTextScreen(0, 0);
    CloseAllFiles();
    EchoTextScreen();
    return 0;
}
