// The title screen of the start-up: the graphics window over the 640 x 350 screen, the
// title picture with the turning logo, then the empty page the drawing loop starts on.
#include "core/commands.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "files/system_pictures.h"
#include "platform/graphics.h"
#include "platform/textscreen.h"

namespace {

// Graphics mode 13 with the 640 x 350 logical screen, shown from line viewTop.
void SetUpWindow() {
    SetVideoMode(13);
    SetLogicalScreen(640, 350);
    SetDisplayStart(0, ed.viewTop);
}

bool ShowTitlePicture() {
    if (!LoadSystemPicture("PXM3.PIC", titlePictureBuffer)) return false;
    PutPlanes(kReplace, 0, 0, titlePictureBuffer, 0);
    return true;
}

// The empty page in pageColor, everything beside it black, and the snapshots taken.
void PrepareEmptyPage() {
    FillBox(0, 0, 639, 349, 0);
    FillBox(0, 0, ed.pageRight, ed.pageBottom, ed.pageColor);
    CaptureImage(0, 0, ed.pageRight, ed.pageBottom, undoImage, 0);
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
}

}  // namespace

bool ShowTitle() {
    if (!EnterGraphicsScreen()) {
        PrintText(kNoEgaMessage, true);
        return false;
    }
    if (ed.errorCode != 0) ShowError(ed.errorCode);
    SetUpWindow();
    if (!ShowTitlePicture()) {
        EnterTextScreen();
        PrintText(kTitleMissingMessage, true);
        return false;
    }
    RunLogo();
    TakeConfiguredPencil();
    PrepareEmptyPage();
    return true;
}
