// Selector items 1 and 2: the selected region saved as a Bitmap or a Bitplane file, a
// block file of the image and filler bytes (zeros), PlaneImageSize + 11 bytes long.
#include <string>
#include "ansi/selector.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "files/picture_files.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

// Elements of workImage for the picture: the block written is size + 11 bytes from
// its start, so a Bitmap needs a little more than size / 8 elements.
int WorkElements(long size, bool planes) {
    if (planes) return RoundEven(size / 8.0 + 6);
    return static_cast<int>((size + 11 + 7) / 8 - 1);
}

bool CaptureInto(bool planes, int x1, int y1, int x2, int y2) {
    if (planes) return CapturePlanes(15, x1, y1, x2, y2, workImage, 0);
    return CaptureImage(x1, y1, x2, y2, workImage, 0);
}

// Takes the region into workImage with the menu, the box and the status bar off the page.
bool CaptureRegion(bool planes, long size) {
    ArmTrap(2);
    bool ok = Trapped(ResizeBuffer(workImage, 0, WorkElements(size, planes)));
    if (ok) {
        RestorePage();
        HideStatusBar();
        ok = Trapped(CaptureInto(planes, ed.selLeft, ed.selTop, ed.selRight, ed.selBottom));
    }
    DisarmTrap();
    return ok;
}

// Asks for the name and writes the block; false when the name could not be used.
bool WritePictureFile(long size) {
    std::string name = TextPrompt(22, "FileName: ", 20, 60, ed.menuTextColor, ed.menuBackColor);
    ArmTrap(1);
    int keep = ConfirmOverwrite(name);
    bool ok = ed.errorCode != 1;
    if (ok && keep == 0) ok = Trapped(SaveMemoryBlock(name, workImage, 0, size + 11));
    DisarmTrap();
    return ok;
}

void SavePicture(bool planes) {
    long size = PlaneImageSize(15, ed.selLeft, ed.selTop, ed.selRight, ed.selBottom);
    if (!CaptureRegion(planes, size)) {
        ResizeBuffer(workImage, 0, 0);
        ShowError(2);
        return;
    }
    bool ok = WritePictureFile(size);
    ResizeBuffer(workImage, 0, 0);
    if (!ok) ShowError(1);
}

}  // namespace

bool CapturePicture(bool planes, int x1, int y1, int x2, int y2) {
    long size = PlaneImageSize(15, x1, y1, x2, y2);
    return ResizeBuffer(workImage, 0, WorkElements(size, planes)) &&
           CaptureInto(planes, x1, y1, x2, y2);
}

void SaveBitmap() { SavePicture(false); }
void SaveBitplane() { SavePicture(true); }
