// The zoom's two views in the work area right of the page: the 60 x 60 overview of the
// context, the 30 x 30 block magnified five times, the flashing cursor cell and the
// panned view built in the composition area above them.
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "tools/zoom.h"

namespace {

constexpr int kContextSize = 60;
constexpr int kBlockSize = 30;
constexpr int kMaxPan = 29;
constexpr int kOverviewX = 336, kOverviewY = 161;   // top left of the overview
constexpr int kOutlineStyle = 0xAFAF;

void Frame(int x1, int y1, int x2, int y2) { BevelFrame(ed.menuBackColor + 8, 0, x1, y1, x2, y2); }

// The overview with its one-pixel margin, as kept in workImage.
void PutOverview() { PutImage(kOverviewX - 1, kOverviewY - 1, workImage, kZoomOverview, kPutCopy); }
void KeepOverview()
{
    CaptureImage(kOverviewX - 1, kOverviewY - 1, kOverviewX + kContextSize,
                 kOverviewY + kContextSize, workImage, kZoomOverview);
}

void FillCell(int i, int j, int colour)
{
    FillBox(ZoomCellX(i), ZoomCellY(j), ZoomCellX(i) + 4, ZoomCellY(j) + 4, colour);
}

}  // namespace

// The context starts 14 pixels above and left of the square. At the top and left edges
// it stops at line and column 0; at the bottom of the screen it is moved up to end on
// line 349, so that it stays whole and the square is still the magnified block.
void PlaceZoomContext(ZoomView& z)
{
    z.ox = ClampLow(0, ed.selLeft - 14);
    z.oy = ClampHigh(ClampLow(0, ed.selTop - 14), kScreenHeight - kContextSize);
    z.dx = ed.selLeft - z.ox;
    z.dy = ed.selTop - z.oy;
}

void SetUpZoomViews(const ZoomView& z)
{
    RestorePage();
    CaptureImage(z.ox, z.oy, z.ox + kContextSize - 1, z.oy + kContextSize - 1, workImage, 0);
    Frame(334, 159, 397, 222);
    Frame(333, 158, 398, 223);
    PutImage(kOverviewX, kOverviewY, workImage, 0, kPutCopy);
    KeepOverview();
    Frame(413, 158, 566, 311);
    Frame(412, 157, 567, 312);
    RestorePage();
    for (int i = 1; i <= kBlockSize; i++)
        for (int j = 1; j <= kBlockSize; j++)
            FillCell(i, j, GetPixel(ed.selLeft + i, ed.selTop + j));
}

void FlashZoomCursor(const ZoomView& z)
{
    PutOverview();
    int orig = GetPixel(ZoomCellX(z.zx), ZoomCellY(z.zy));
    for (int colour : {0, 0, 0, 15, 15, 15, 4, 4}) FillCell(z.zx, z.zy, colour);
    FillCell(z.zx, z.zy, z.colour);
    if (z.nonDraw) FillCell(z.zx, z.zy, orig);
    int px = kOverviewX + z.dx + z.zx, py = kOverviewY + z.dy + z.zy;
    for (int colour : {0, 15, 4}) SetPixel(px, py, colour);
    SetPixel(px, py, z.colour);
    if (z.nonDraw) SetPixel(px, py, orig);
    KeepOverview();
    DrawBox(kOverviewX + z.dx, kOverviewY + z.dy, kOverviewX + z.dx + kBlockSize + 1,
            kOverviewY + z.dy + kBlockSize + 1, 10, kOutlineStyle);
}

void PanZoom(ZoomView& z, int ddx, int ddy)
{
    z.dx = ClampLow(0, ClampHigh(kMaxPan, z.dx + ddx));
    z.dy = ClampLow(0, ClampHigh(kMaxPan, z.dy + ddy));
    PutOverview();
    // Composed above the view (cell rows 160 lines higher), then copied into place.
    for (int i = 1; i <= kBlockSize; i++)
        for (int j = 1; j <= kBlockSize; j++)
            FillBox(5 * i + 410, 5 * j - 5, 5 * i + 414, 5 * j - 1,
                    GetPixel(kOverviewX + z.dx + i, kOverviewY + z.dy + j));
    CaptureImage(415, 0, 564, 149, workImage, kZoomComposed);
    PutImage(415, 160, workImage, kZoomComposed, kPutCopy);
    z.colour = GetPixel(ZoomCellX(z.zx), ZoomCellY(z.zy));
}
