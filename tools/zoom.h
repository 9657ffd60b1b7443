// What the zoom's files share: the values of one run and its screen areas right of
// the page, where the window shows the overview and the magnified view.
#pragma once

struct ZoomView {
    int ox, oy;     // page position of the 60 x 60 context
    int dx, dy;     // context position just above and left of the magnified block, 0-29
    int zx, zy;     // the cursor cell, 1-30
    int colour;     // the cursor colour
    bool nonDraw;   // the cursor visits cells without painting them
};

// Elements of workImage: the overview with its margin, the area under the colour
// picker, the composed magnified view.
constexpr int kZoomOverview = 0, kZoomUnderPicker = 400, kZoomComposed = 2000;
constexpr int kZoomLastElement = 8000;

// Top left corner of magnified cell (i, j), i and j from 1 to 30.
inline int ZoomCellX(int i) { return 5 * i + 410; }
inline int ZoomCellY(int j) { return 5 * j + 155; }

// The context of the selected square, clamped to the screen.
void PlaceZoomContext(ZoomView& z);
// Copies the context into the overview, frames both views, builds the magnified view
// from the page and leaves the page as the snapshot holds it.
void SetUpZoomViews(const ZoomView& z);
// One idle pass: the cursor cell and its overview pixel flash and take the cursor
// colour (non-draw: their own again), then the outline marks the magnified block.
void FlashZoomCursor(const ZoomView& z);
// Moves the magnified block by (ddx, ddy), clamped, builds the view again and takes
// the colour under the cursor.
void PanZoom(ZoomView& z, int ddx, int ddy);
