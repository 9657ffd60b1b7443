// The flashing cursor of the drawing loops in its three styles, the pencil's saved
// background, and keeping the cursor on the page.
#include "core/cursor.h"
#include <algorithm>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/services.h"

// Flags of the pencil, kept in cursorImages beside its pictures: where it was drawn
// and whether it is on the page, skip the next capture, moved since drawn.
constexpr int kPencilPicture = 0, kPencilMask = 200, kPencilBackground = 500;
constexpr int kPencilX = 895, kPencilY = 896, kPencilShown = 897;
constexpr int kSkipCapture = 898, kPencilMoved = 899;

// The box cursor flickers through black, white and red and stays in drawColor.
static void DrawBoxCursor() {
    int x2 = std::min(ed.cursorX + ed.cursorWidth - 1, static_cast<int>(ed.pageRight));
    int y2 = std::min(ed.cursorY + ed.cursorHeight - 1, static_cast<int>(ed.pageBottom));
    for (int colour : {0, 0, 15, 15, 4, 4, static_cast<int>(ed.drawColor)})
        FillBox(ed.cursorX, ed.cursorY, x2, y2, colour);
}

// The target is drawn in a random colour over the saved background, then removed.
static void DrawTargetCursor() {
    int x = ed.cursorX, y = ed.cursorY;
    int left = std::max(x - 15, 0), top = std::max(y - 15, 0);
    int right = std::min(x + 15, static_cast<int>(ed.pageRight));
    int bottom = std::min(y + 15, static_cast<int>(ed.pageBottom));
    CaptureImage(left, top, right, bottom, cursorImages, 0);
    int colour = static_cast<int>(16 * Rnd());
    DrawEllipse(x, y, 3, colour);
    DrawEllipse(x, y, 7, colour);
    DrawLine(x, y - 2, x, y - 10, colour);
    DrawLine(x, y + 2, x, y + 10, colour);
    DrawLine(x - 2, y, x - 10, y, colour);
    DrawLine(x + 2, y, x + 10, y, colour);
    PutImage(left, top, cursorImages, 0, kPutCopy);
}

void ClampPencil() {
    if (ed.cursorY > ed.pageBottom) ed.cursorY = ed.pageBottom;
    if (ed.cursorX > ed.pageRight - 15) ed.cursorX = ed.pageRight - 15;
    if (ed.cursorX < 1) ed.cursorX = 1;
    if (ed.cursorY < 13) ed.cursorY = 13;
}

void DrawPencil() {
    int x = ed.cursorX, y = ed.cursorY - 13;
    PutImage(x, y, cursorImages, kPencilMask, kPutOr);
    PutImage(x, y, cursorImages, kPencilPicture, kPutXor);
    PutImage(x, y, cursorImages, kPencilMask, kPutXor);
    PokeWord(cursorImages, kPencilX, static_cast<int16_t>(x));
    PokeWord(cursorImages, kPencilY, static_cast<int16_t>(y));
    PokeWord(cursorImages, kPencilShown, -1);
}

void SavePageUnderPencil() {
    CaptureImage(ed.cursorX, ed.cursorY - 13, ed.cursorX + 15, ed.cursorY - 1, cursorImages,
                 kPencilBackground);
}

namespace {

// One pixel of the stand-in pencil and of its mask.
void PencilDot(int x, int y, int colour) {
    SetPixel(321 + x, 122 + y, colour);
    SetPixel(354 + x, 122 + y, 15);
}

// Without the sheet: a yellow pencil with a black point at the bottom left and a pink
// end, drawn where the sheet keeps the pencil, its mask beside it.
void DrawStandInPencil() {
    FillBox(321, 122, 368, 135, 0);
    PencilDot(0, 13, 0);
    for (int i = 1; i <= 13; i++) {
        int body = i <= 2 ? 0 : i <= 4 ? 6 : i <= 10 ? 14 : 13;
        PencilDot(i, 13 - i, body);
        PencilDot(i + 1, 13 - i, i <= 2 ? 0 : i <= 10 ? 6 : 13);
    }
}

}  // namespace

// The sheet is drawn in the hidden columns; the pencil lies at (321, 122), its mask
// at (354, 122). Without the sheet the stand-in is drawn there instead.
void TakePencilPictures() {
    if (!LoadSpriteSheet()) DrawStandInPencil();
    CaptureImage(321, 122, 335, 135, cursorImages, kPencilPicture);
    CaptureImage(354, 122, 368, 135, cursorImages, kPencilMask);
}

void TakeConfiguredPencil() {
    if (ed.cursorStyle == 3) TakePencilPictures();
}

// The pencil is drawn once after each move, over the background captured then.
static void DrawPencilCursor() {
    ClampPencil();
    bool moved = PeekWord(cursorImages, kPencilMoved) == -1;
    if (!moved) return;
    if (PeekWord(cursorImages, kSkipCapture) != 0)
        PokeWord(cursorImages, kSkipCapture, 0);
    else
        SavePageUnderPencil();
    DrawPencil();
    PokeWord(cursorImages, kPencilMoved, 0);
}

void DrawCursor(bool nonDraw) {
    switch (ed.cursorStyle) {
    case 1:
        if (!nonDraw) {
            DrawBoxCursor();
            return;
        }
        for (int i = 0; i < 3; i++)
            SetPixelOp(kReplace, static_cast<int>(15 * Rnd()) + 1, ed.cursorX, ed.cursorY);
        return;
    case 2:
        DrawTargetCursor();
        break;
    case 3:
        DrawPencilCursor();
        break;
    }
    if (!nonDraw) SetPixel(ed.cursorX, ed.cursorY, ed.drawColor);
}

// The saved page goes back where the pencil was drawn, whatever moved the cursor since.
void TakePencilOff() {
    if (PeekWord(cursorImages, kPencilShown) != 0)
        PutImage(PeekWord(cursorImages, kPencilX), PeekWord(cursorImages, kPencilY),
                 cursorImages, kPencilBackground, kPutCopy);
    PokeWord(cursorImages, kPencilShown, 0);
    PokeWord(cursorImages, kSkipCapture, 0);
    PokeWord(cursorImages, kPencilMoved, -1);
}

void BeforeCursorMove() {
    if (ed.cursorStyle == 3) TakePencilOff();
    PokeWord(cursorImages, kPencilMoved, -1);
}

void PaintCursorMark() {
    if (ed.cursorStyle != 1) {
        SetPixel(ed.cursorX, ed.cursorY, ed.drawColor);
        return;
    }
    int x2 = std::min(ed.cursorX + ed.cursorWidth - 1, static_cast<int>(ed.pageRight));
    int y2 = std::min(ed.cursorY + ed.cursorHeight - 1, static_cast<int>(ed.pageBottom));
    FillBox(ed.cursorX, ed.cursorY, x2, y2, ed.drawColor);
}

void KeepCursorOnPage(bool nonDraw) {
    if (nonDraw) {
        if (ed.cursorY > ed.pageBottom) ed.cursorY = 0;
        if (ed.cursorX > ed.pageRight) ed.cursorX = 0;
        if (ed.cursorX < 0) ed.cursorX = ed.pageRight;
        if (ed.cursorY < 0) ed.cursorY = ed.pageBottom;
        return;
    }
    if (ed.cursorY + ed.cursorHeight - 1 > ed.pageBottom) ed.cursorY = 0;
    if (ed.cursorX + ed.cursorWidth - 1 > ed.pageRight) ed.cursorX = 0;
    if (ed.cursorX < 0) ed.cursorX = ed.pageRight - ed.cursorWidth + 1;
    if (ed.cursorY < 0) ed.cursorY = ed.pageBottom - ed.cursorHeight + 1;
}
