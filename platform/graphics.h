// The 640 x 350 16-colour graphics screen of the emulated EGA: pixels, lines, boxes,
// ellipses, flood fills, image capture and put, plane images and ROM-font text.
// Coordinates are logical-screen pixels; everything drawn is clipped to the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/buffers.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

// Raster functions of the kit drawing operations.
enum RasterFunction { kReplace = 0, kAnd = 8, kOr = 16, kXor = 24 };
// Actions of PutImage.
enum PutAction { kPutOr = 0, kPutAnd = 1, kPutInvert = 2, kPutCopy = 3, kPutXor = 4 };

// ---- pixels, lines, boxes (replace) ----
void SetPixel(int x, int y, int colour);
int GetPixel(int x, int y);                       // -1 off the screen
// style: 16-bit pattern repeated along the line, most significant bit first; -1 solid.
// A box's style runs once around the outline, clockwise from the top left corner.
void DrawLine(int x1, int y1, int x2, int y2, int colour, int style = -1);
void DrawBox(int x1, int y1, int x2, int y2, int colour, int style = -1);
void FillBox(int x1, int y1, int x2, int y2, int colour);

// ---- raster-function operations of the kit ----
void SetPixelOp(int function, int colour, int x, int y);
int GetPixelPlanes(int x, int y);                 // 0-15 (0 off the screen)
void DrawLineOp(int function, int colour, int x1, int y1, int x2, int y2);

// ---- ellipses ----
constexpr double kDefaultAspect = 187.0 / 256.0;
// Counter-clockwise arc from start to end (radians, from the positive x direction as
// seen on the screen). aspect <= 1: radius is the horizontal half-axis and the vertical
// one is radius * aspect; aspect > 1: radius is the vertical half-axis and the
// horizontal one radius / aspect. A negative radius is rejected (returns false).
bool DrawEllipse(int x, int y, int radius, int colour, double start = 0.0,
                 double end = 6.283185307179586, double aspect = kDefaultAspect);

// ---- fills (all terminate on any picture and any tile) ----
// Fills outwards from (x, y) with colour up to pixels of the border colour.
void FloodFill(int x, int y, int colour, int border);
// The same with a tile: 4 bytes per row (planes 1, 2, 4, 8; bit 7 = column 1), 1 to 16
// rows, aligned to the screen: pixel (x, y) takes row y mod rows, column x mod 8.
void FloodFillTiled(int x, int y, const std::string& tile, int border);
// Fills the area of the colour of pixel (x, y), stopping at any other colour; nothing
// happens when that pixel already has the colour.
void FillUntilOther(int function, int colour, int x, int y);

// ---- Bitmap images (CaptureImage / PutImage) ----
// Size in bytes of the Bitmap image of a rectangle: 4 + h * 4 * ((w + 7) / 8).
long BitmapImageSize(int x1, int y1, int x2, int y2);
// Writes the Bitmap image of the rectangle into buf from the element on; fails when it
// does not fit there or the rectangle is not on the screen.
bool CaptureImage(int x1, int y1, int x2, int y2, ImageBuffer& buf, int element = 0);
// Draws the Bitmap image at buf[element] with its top left at (x, y); fails, drawing
// nothing, when any part would leave the screen or the header reaches past the buffer.
bool PutImage(int x, int y, const ImageBuffer& buf, int element, int action);
// The pixels of the Bitmap image at buf[element], one byte each, row after row, with its
// width and height; empty (0 by 0) when its header is bad or reaches past the buffer.
std::vector<uint8_t> BitmapImagePixels(const ImageBuffer& buf, int element, int& w, int& h);

// ---- Plane images (CapturePlanes / PutPlanes) ----
int32_t PlaneImageSize(int planeMask, int x1, int y1, int x2, int y2);
bool CapturePlanes(int planeMask, int x1, int y1, int x2, int y2, ImageBuffer& buf,
                   int element = 0);
// No bounds test and no error: what reaches past the screen or the buffer is cut off.
void PutPlanes(int function, int x, int y, const ImageBuffer& buf, int element = 0);

// ---- ROM-font text ----
void SelectFont(int height);                      // 8, 14 or 16
int SelectedFontHeight();
// mode: raster function, +128 for a transparent background; advance 0 = 8 pixels.
// Characters are cut at the right edge of the screen. Returns the X behind the last
// character. The text is CP437 bytes.
int DrawText(int mode, const std::string& text, int x, int y, int fg, int bg, int advance);
void DrawChar(int function, int code, int x, int y, int fg, int bg);
// The glyph rows of a ROM font (height 8, 14 or 16), one byte per row, bit 7 left.
const uint8_t* FontGlyph(int height, int code);

// ---- adapter control ----
void SetVideoMode(int mode);                      // 13 graphics window; 2, 3 text; clears
void SetLogicalScreen(int width, int height);
void SetDisplayStart(int x, int y);
void BlankDisplay(int flag);
void WaitRetrace(int n);
