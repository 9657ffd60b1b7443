// The one record of shared editor fields and the global image buffers. Every part of
// the editor reads and writes them directly; numbers are 16-bit, flags 0 and -1.
#pragma once
#include <cstdint>
#include <string>
#include "platform/buffers.h"

struct EditorState {
    int16_t cursorX = 0;          // cursor column on the page
    int16_t cursorY = 0;          // cursor line on the page
    int16_t drawColor = 0;        // drawing colour 0-15
    int16_t pageColor = 15;       // colour of a new or killed page
    int16_t menuTextColor = 15;   // text colour of menus and prompts
    int16_t menuBackColor = 4;    // fill colour of menus; +8 is their light bevel
    int16_t menuLineHeight = 8;   // pixel height of one menu line
    int16_t cursorStyle = 1;      // 1 adjustable box, 2 target, 3 pencil
    int16_t cursorWidth = 1;      // width of the adjustable cursor box
    int16_t cursorHeight = 1;     // height of the adjustable cursor box
    int16_t jumpX = 1;            // cursor step in X per arrow key in draw mode
    int16_t jumpY = 1;            // cursor step in Y per arrow key in draw mode
    int16_t nonDrawMode = 0;      // flag: the non-draw loop runs
    int16_t quitRequested = 0;    // flag: the drawing loop ends
    int16_t viewTop = 0;          // first page line shown in the window, 0-149
    int16_t pageRight = 319;      // right-most page column, 2-319
    int16_t pageBottom = 349;     // bottom page line, 2-349
    int16_t statusBarOn = 0;      // flag: status bar shown
    int16_t statusBarY = 180;     // page line of the top of the status bar
    std::string clockText;        // clock text last drawn in the status bar
    int16_t tagOn = 0;            // flag: append the signature tag to ANSI files
    int16_t fillColor = 0;        // paint-fill colour
    int16_t borderColor = 0;      // paint-fill border colour
    int16_t fillRule = 1;         // filling rule 1-3
    std::string fillPattern;      // tile of the patterned fill, 4 bytes a row
    int16_t textForeColor = 0;    // text-writing foreground colour
    int16_t textBackColor = 15;   // text-writing background colour
    int16_t textLetterGap = 0;    // extra pixels between written letters
    int16_t textFontHeight = 8;   // text-writing font height 8, 14 or 16
    int16_t textDrawMode = 0;     // text raster function 0, 8, 16 or 24
    int16_t selLeft = 0;          // last selected region; 10000 = cancelled
    int16_t selRight = 0;
    int16_t selTop = 0;
    int16_t selBottom = 0;
    int16_t copyWidth = 0;        // width less one of the copy buffer's region
    int16_t copyHeight = 0;       // height less one of the copy buffer's region
    int16_t foolOn = 0;           // flag: the Zeruziz Ivav is shown
    int16_t foolX = 0;            // x of the Zeruziz Ivav on the page
    int16_t foolFrame = 0;        // passes since the fool last changed its frame
    int16_t foolSpeed = 30;       // idle passes between two fool frames (at least 5)
    int16_t errorCode = 0;        // code left by an error trap for the error box
    int32_t pageImageBytes = 0;   // bytes of a four-plane image of (0,0)-(319,349)
};

extern EditorState ed;

constexpr int16_t kOn = -1;                 // flag value "on"
constexpr int16_t kCancelledSelection = 10000;

// The image buffers of the editor.
extern ImageBuffer undoImage;            // snapshot of (0,0)-(319,349) before each command
extern ImageBuffer titlePictureBuffer;   // load target of the title picture
extern ImageBuffer pickerImage;          // the 65 x 65 colour picker
extern ImageBuffer cursorImages;         // target/pencil images; 898 skip, 899 moved
extern ImageBuffer statusBarBackground;  // the page strip under the status bar
extern ImageBuffer workImage;            // scratch of the tools
extern ImageBuffer copyBuffer;           // the copy buffer
extern ImageBuffer foolFrames;           // the Zeruziz Ivav's frames and background
extern int16_t patternGrid[9][17];       // pattern editor grid, [column][row], 1-based
extern std::string menuLines[11];        // lines 1-10 of the menu about to be drawn

// Allocates the buffers at their starting sizes (program start).
void AllocateBuffers();
// Sets every field to its initial value (the "zero" fields are left alone); tagOn
// starts at 0 only at the program start.
void SetInitialValues(bool atStart);
// Puts undoImage back at (0, 0) with COPY: how commands erase their dialogs.
void RestorePage();
// Captures the page (0,0)-(319,349) into undoImage: the snapshot before a command.
void TakeSnapshot();
// Rounds to the nearest integer, halves to the even neighbour.
int RoundEven(double v);
