// The shared editor record, the global image buffers, their start-up allocation and
// the initial values of the fields.
#include "core/editor_state.h"
#include <algorithm>
#include <cmath>
#include "platform/graphics.h"

// Holds the global state that commands share, along with the snapshot pair that lets them draw
// dialogs straight onto the page. AllocateBuffers must run first, then ConfigurationStep sizes
// undoImage and calls SetInitialValues before ReadConfig, so settings in the file override these
// defaults. TakeSnapshot has to precede a command's drawing, or RestorePage brings back an older
// page.
EditorState ed;

ImageBuffer undoImage;
ImageBuffer titlePictureBuffer;
ImageBuffer pickerImage;
ImageBuffer cursorImages;
ImageBuffer statusBarBackground;
ImageBuffer workImage;
ImageBuffer copyBuffer;
ImageBuffer foolFrames;
int16_t patternGrid[9][17];
std::string menuLines[11];

void AllocateBuffers() {
    // A placeholder size: ConfigurationStep enlarges it to pageImageBytes / 4 + 1 elements before
    // the first capture.
    undoImage = MakeBuffer(4, 0, 0);
    titlePictureBuffer = MakeBuffer(8, 0, 0);
    pickerImage = MakeBuffer(2, 0, 1200);
    cursorImages = MakeBuffer(2, 0, 900);
    statusBarBackground = MakeBuffer(4, 1, 805);
    workImage = MakeBuffer(8, 0, 0);
    copyBuffer = MakeBuffer(8, 0, 0);
    foolFrames = MakeBuffer(2, 0, 0);
    for (auto& column : patternGrid)
        for (auto& cell : column) cell = 0;
    for (auto& line : menuLines) line = std::string(30, ' ');
}

// Fields not set here, such as viewTop and foolX, keep their values when KillPicture starts
// afresh.
void SetInitialValues(bool atStart) {
    ed.drawColor = 0;
    ed.pageColor = 15;
    ed.menuTextColor = 15;
    ed.menuBackColor = 4;
    ed.menuLineHeight = 8;
    ed.cursorStyle = 1;
    ed.cursorWidth = 1;
    ed.cursorHeight = 1;
    ed.jumpX = 1;
    ed.jumpY = 1;
    ed.nonDrawMode = 0;
    ed.pageRight = 319;
    ed.pageBottom = 349;
    ed.statusBarOn = 0;
    ed.statusBarY = 180;
    if (atStart) ed.tagOn = 0;   // later runs keep it unless the file names it
    ed.fillColor = 0;
    ed.borderColor = 0;
    ed.fillRule = 1;
    ed.textForeColor = 0;
    ed.textBackColor = 15;
    ed.textLetterGap = 0;
    ed.textFontHeight = 8;
    ed.foolOn = 0;
    ed.foolSpeed = 30;
    ed.cursorX = ed.pageRight / 2;
    ed.cursorY = std::min(ed.pageBottom / 2, 100);
}

void RestorePage() { PutImage(0, 0, undoImage, 0, kPutCopy); }

void TakeSnapshot() { CaptureImage(0, 0, 319, 349, undoImage, 0); }

int RoundEven(double v) {
    // Only NaN differs from itself; it becomes 0.
    if (!(v == v)) return 0;
    // Clamping comes first because casting an out-of-range double to int is undefined.
    if (v > 2147483647.0) v = 2147483647.0;
    if (v < -2147483648.0) v = -2147483648.0;
    // In the default rounding mode 22.5 gives 22 and 37.5 gives 38.
    return static_cast<int>(std::nearbyint(v));
}
