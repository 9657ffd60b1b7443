// Buffer manager (B): puts the copy buffer back on the page, tiles the page with it,
// puts it mirrored, mixes it with the picture, or empties it. Places are chosen with
// a fixed box of the buffer's size.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "tools/tool_support.h"

namespace {

// Mirrored puts first draw the buffer here, right of the page, and leave it there.
constexpr int kStageX = 320, kStageY = 0;
// A put that does not fit the screen.
constexpr int kPutError = 7;

void EmptyBufferMessage()
{
    SetMenuLines({"Buffer iz emty!", "Press a key    "});
    MenuBox(2, 50, 140);
    WaitForKey();
    RestorePage();
}

int MainMenu()
{
    static const char* const items[5] = {
        "Put From Buffer        ", "Fill Screen from Buffer", "Invert from Buffer     ",
        "Mix from Buffer        ", "Flush Buffer           "};
    ItemMenu(items, 5, 258, 258);
    return ChooseItem(5, 19, 19);
}

// The fixed box of the buffer's size; false when Esc cancelled it.
bool Place()
{
    SelectRegion(kOn, ed.copyWidth, ed.copyHeight);
    return ed.selLeft != kCancelledSelection;
}

// The buffer put at (x, y) under the error trap; false when it did not fit.
bool TrappedPut(int x, int y)
{
    ArmTrap(kPutError);
    bool ok = Trapped(PutImage(x, y, copyBuffer, 0, kPutCopy));
    DisarmTrap();
    return ok;
}

// The put also covers the placement box, whose outline lies on the image's border.
void PutFromBuffer()
{
    if (!Place()) return;
    if (!TrappedPut(ed.selLeft, ed.selTop)) ShowError(kPutError);
}

// Tiles the whole 320 x 350 area column by column, each tile one pixel wider and
// taller than the pitch, so neighbours overlap by a column and a line. A buffer one
// pixel wide or one line tall steps by 1 in that direction. A failing put is
// reported once, after the others have been tried.
void FillScreen()
{
    int pitchX = ClampLow(ed.copyWidth, 1), pitchY = ClampLow(ed.copyHeight, 1);
    bool failed = false;
    for (int x = 0; x <= 319; x += pitchX)
        for (int y = 0; y <= 349 - ed.copyHeight; y += pitchY)
            if (!TrappedPut(x, y)) failed = true;
    if (failed) ShowError(kPutError);
}

// The staging copy read back one column (or line) at a time, from its far edge, and
// put at the near edge of the placed box; afterwards the buffer holds the unmirrored
// image again.
void MirrorFromStage(int direction)
{
    int w = ed.copyWidth, h = ed.copyHeight;
    if (direction == 1) {
        for (int c = w; c >= 0; c--) {
            CaptureImage(kStageX + c, kStageY, kStageX + c, kStageY + h, copyBuffer, 0);
            PutImage(ed.selLeft + w - c, ed.selTop, copyBuffer, 0, kPutCopy);
        }
    } else {
        for (int r = h; r >= 0; r--) {
            CaptureImage(kStageX, kStageY + r, kStageX + w, kStageY + r, copyBuffer, 0);
            PutImage(ed.selLeft, ed.selTop + h - r, copyBuffer, 0, kPutCopy);
        }
    }
    CaptureImage(kStageX, kStageY, kStageX + w, kStageY + h, copyBuffer, 0);
}

void InvertFromBuffer()
{
    static const char* const items[2] = {"Horizontaly  ", "Vertikly     "};
    ItemMenu(items, 2, 188, 188);
    int direction = ChooseItem(2, 19, 19);
    RestorePage();
    if (!Place()) {
        RestorePage();
        return;
    }
    PutImage(kStageX, kStageY, copyBuffer, 0, kPutCopy);
    if (direction == 1 || direction == 2) MirrorFromStage(direction);
    else RestorePage();   // Esc in the direction menu: the placement box goes too
}

void MixFromBuffer()
{
    static const char* const items[4] = {
        "Reverse from Buffer            ", "Blend (AND) with existing image",
        "Blend (OR) with existing image ", "Blend (XOR) with existing image"};
    static const int actions[4] = {kPutInvert, kPutAnd, kPutOr, kPutXor};
    SubMenu(items, 4, 296);
    int item = ChooseItem(4, 29, 32);
    RestorePage();
    bool placed = Place();
    RestorePage();   // removes the placement box
    if (placed && item >= 1 && item <= 4)
        PutImage(ed.selLeft, ed.selTop, copyBuffer, 0, actions[item - 1]);
}

void FlushBuffer()
{
    ResizeBuffer(copyBuffer, 0, 0);
    SetMenuLines({"      Buffer Cleared  ", "Press a key to Continyew"});
    MenuBox(2, 20, 20);
    WaitForKey();
    FlushKeyboard();
    RestorePage();
    ed.copyHeight = 0;
    ed.copyWidth = 0;
}

}  // namespace

void BufferManager()
{
    if (ed.foolOn == kOn) RemoveFool();   // the fool stays off afterwards
    RestorePage();
    if (ed.copyWidth == 0 && ed.copyHeight == 0) {
        EmptyBufferMessage();
        return;
    }
    int item = MainMenu();
    RestorePage();
    switch (item) {
    case 1: PutFromBuffer(); break;
    case 2: FillScreen(); break;
    case 3: InvertFromBuffer(); break;
    case 4: MixFromBuffer(); break;
    case 5: FlushBuffer(); break;
    }
}
