// The L command: a Bitmap or Bitplane file drawn at the top left of the page or at the
// cursor, chosen from a four-item menu after the file has been read.
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "files/picture_files.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

std::string TrimRight(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

void DrawLoadMenu() {
    static const char* const kItems[4] = {"Load as BitMap         ", "Load as BitPlane       ",
                                          "Load Bitpmap at Cursor ", "Load Bitplane at Cursor"};
    ItemMenu(kItems, 4, 245, 246);
}

// A Bitmap image is drawn only from bytes the file held: its header must not state
// more rows and bytes than the file's data.
bool BitmapWithinFile(long fileLength) {
    const auto& b = workImage.bytes;
    long w = b[0] | b[1] << 8, h = b[2] | b[3] << 8;
    return 4 + h * 4 * ((w + 7) / 8) <= fileLength - 7;
}

bool PutBitmap(int x, int y, long fileLength) {
    return BitmapWithinFile(fileLength) && PutImage(x, y, workImage, 0, kPutCopy);
}

}  // namespace

bool DrawPicture(bool planes, int x, int y, long fileLength) {
    if (!planes) return PutBitmap(x, y, fileLength);
    PutPlanes(kReplace, x, y, workImage, 0);
    return true;
}

bool SizeWorkImageForFile(long fileLength) {
    return fileLength / 8 < 0x7fffffffL && ResizeBuffer(workImage, 0, RoundEven(fileLength / 8.0));
}

namespace {

// Draws the loaded picture as the item says; false when it does not fit.
bool PutLoadedPicture(int item, long fileLength) {
    switch (item) {
    case 1: return DrawPicture(false, 0, 0, fileLength);
    case 2: return DrawPicture(true, 0, 0, fileLength);
    case 3: return DrawPicture(false, ed.cursorX, ed.cursorY, fileLength);
    case 4: return DrawPicture(true, ed.cursorX, ed.cursorY, fileLength);
    }
    return true;   // Esc: nothing drawn
}

// Reads the block into workImage; on success the menu is offered and the picture drawn.
void ReadAndDraw(const std::string& name, long fileLength) {
    ArmTrap(7);
    bool ok = Trapped(LoadMemoryBlock(name, workImage, 0));
    if (ok) {
        DrawLoadMenu();
        int item = ChooseItem(4, 19, 19);
        RestorePage();
        ok = Trapped(PutLoadedPicture(item, fileLength));
    }
    DisarmTrap();
    if (!ok) ShowError(7);
}

// The page changed under the cursor, the pencil and the status bar: take them again.
void AfterLoad() {
    if (ed.cursorStyle == 3) {
        PokeWord(cursorImages, 898, 0);    // capture the new background ...
        PokeWord(cursorImages, 899, -1);   // ... and draw the pencil at the next pass
    }
    if (ed.statusBarOn != 0)
        CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    ed.drawColor = static_cast<int16_t>(GetPixelPlanes(ed.cursorX, ed.cursorY));
    CloseFile(1);
    ResizeBuffer(workImage, 0, 0);
}

}  // namespace

void LoadPicture() {
    if (ed.foolOn != 0) RemoveFool();
    ed.errorCode = 0;
    if (IsOpen(1)) CloseFile(1);
    std::string name =
        TrimRight(TextPrompt(24, "FileName: ", 10, 60, ed.menuTextColor, ed.menuBackColor));
    ArmTrap(1);
    // An existing file is only read, so a write-protected one loads too; a missing one
    // is made empty, which the length test below reports as not found (and removes
    // again). An empty file that was there before stays; a FIFO or a device is refused.
    bool ok = Trapped(OpenFile(1, name, FileExists(name) ? kInput : kBinary));
    DisarmTrap();
    if (!ok) {
        ShowError(1);
        return;
    }
    long length = FileLength(1);
    if (length == 0) {
        ShowError(6, name);   // closes the channel, removing the file the open made
        return;
    }
    RestorePage();
    ArmTrap(2);
    ok = Trapped(SizeWorkImageForFile(length));
    DisarmTrap();
    if (!ok) {
        CloseFile(1);
        ShowError(2);
        return;
    }
    ReadAndDraw(name, length);
    AfterLoad();
}
