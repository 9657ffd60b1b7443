// The state of the emulated adapter as a front end sees it: video memory, the display
// mode and start, blanking, the eight text pages, and what changed since the last look.
// The editor never reads this; it uses the operations of graphics.h and textscreen.h.
#pragma once
#include <cstdint>

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextPages = 8;

// Video modes the emulation knows.
constexpr int kModeText40 = 1, kModeText80 = 3, kModeGraphicsWindow = 13,
              kModeGraphics640 = 16;

struct TextCell {
    uint8_t ch = 32;
    uint8_t attr = 7;   // background << 4 | foreground (bit 7: blink)
};

struct Machine {
    uint8_t vram[350][640] = {};        // colour of every pixel of the logical screen
    int videoMode = kModeText80;        // the mode the display is in
    bool graphicsOn = false;            // the graphics screen has been entered
    int logicalWidth = 640, logicalHeight = 350;
    int displayStartX = 0, displayStartY = 0;
    bool blanked = false;
    TextCell text[kTextPages][kTextRows][kTextColumns];
    int activePage = 0, shownPage = 0;
    int cursorRow[kTextPages] = {}, cursorCol[kTextPages] = {};  // 0-based
    int textFg = 7, textBg = 0;
    bool textCursorOn = false;          // the blinking underline cursor shows on the page
    int fontHeight = 8;                 // ROM font selected for DrawText and DrawChar
    // What changed since TakeChanges(): a rectangle of the logical screen (empty when
    // x1 > x2) and a flag for the text pages and the display set-up.
    int dirtyX1 = 640, dirtyY1 = 350, dirtyX2 = -1, dirtyY2 = -1;
    bool displayChanged = true;
};

Machine& TheMachine();

// Marks a screen rectangle as changed (clipped by the caller).
void MarkDirty(int x1, int y1, int x2, int y2);
void MarkDisplayChanged();
// Hands a front end what changed since its last call and clears it: the dirty
// rectangle (empty when x1 > x2) and the display flag.
struct MachineChanges {
    int x1, y1, x2, y2;
    bool display;
};
MachineChanges TakeChanges();
// Resets the machine to its power-on state (text mode, cleared memory).
void ResetMachine();

// The visible picture in palette indices, as the display shows it now: 320 x 200 in the
// graphics window mode, 640 x 350 on the plain graphics screen, 640 x 400 for text
// (8 x 16 font; blinking characters are hidden while blinkPhase is true), all black
// while blanked. Writes width and height; pixels must hold 640 * 400 entries.
void RenderDisplay(uint8_t* pixels, int* width, int* height, bool blinkPhase = false);

// True when the shown picture changes by itself with the blink phase: text with
// blinking characters or the text cursor on, not blanked.
bool DisplayBlinks();

// Only lines first to last - 1 of that picture when the display shows graphics (the
// other lines of pixels stay as they are); false, and nothing drawn, when it does not.
bool RenderGraphicsLines(uint8_t* pixels, int first, int last);

// The default EGA palette as 0xRRGGBB.
extern const uint32_t kEgaPalette[16];
