// The emulated adapter's state: video memory, display set-up, text pages, the record
// of what changed for the front ends, and the picture the display shows.
#include "platform/machine.h"
#include <algorithm>
#include <cstring>
#include "platform/graphics.h"

const uint32_t kEgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

Machine& TheMachine() {
    static Machine machine;
    return machine;
}

void MarkDirty(int x1, int y1, int x2, int y2) {
    Machine& m = TheMachine();
    if (x1 > x2 || y1 > y2) return;
    m.dirtyX1 = std::min(m.dirtyX1, x1);
    m.dirtyY1 = std::min(m.dirtyY1, y1);
    m.dirtyX2 = std::max(m.dirtyX2, x2);
    m.dirtyY2 = std::max(m.dirtyY2, y2);
}

void MarkDisplayChanged() { TheMachine().displayChanged = true; }

MachineChanges TakeChanges() {
    Machine& m = TheMachine();
    MachineChanges c{m.dirtyX1, m.dirtyY1, m.dirtyX2, m.dirtyY2, m.displayChanged};
    m.dirtyX1 = kScreenWidth;
    m.dirtyY1 = kScreenHeight;
    m.dirtyX2 = -1;
    m.dirtyY2 = -1;
    m.displayChanged = false;
    return c;
}

void ResetMachine() {
    static const Machine kPowerOn;
    TheMachine() = kPowerOn;
}

namespace {

bool IsTextMode(int mode) { return mode <= 3 || mode == 7; }

// Lines first to last - 1 of the graphics picture: w pixels a line of the logical
// screen from the display start.
void RenderGraphics(const Machine& m, uint8_t* pixels, int w, int first, int last) {
    for (int row = first; row < last; row++) {
        uint8_t* out = pixels + row * w;
        int y = m.displayStartY + row;
        if (y < 0 || y >= kScreenHeight) {
            std::memset(out, 0, w);
            continue;
        }
        // The part of the row that lies on the screen is copied whole.
        int left = std::clamp(-m.displayStartX, 0, w);
        int right = std::clamp(kScreenWidth - m.displayStartX, left, w);
        std::memset(out, 0, size_t(left));
        if (right > left)
            std::memcpy(out + left, &m.vram[y][m.displayStartX + left], size_t(right - left));
        std::memset(out + right, 0, size_t(w - right));
    }
}

// The text cursor: an underline on scan lines 13 and 14 of its cell, in the cell's
// foreground colour.
void DrawTextCursor(const Machine& m, int page, uint8_t* pixels, int scale) {
    int row = std::clamp(m.cursorRow[page], 0, kTextRows - 1);
    int col = std::clamp(m.cursorCol[page], 0, kTextColumns / scale - 1);
    int fg = m.text[page][row][col].attr & 15;
    for (int line = 13; line <= 14; line++)
        std::memset(pixels + (row * 16 + line) * 640 + col * 8 * scale, fg, size_t(8 * scale));
}

// The shown text page with the 8 x 16 font; 40-column mode doubles every column.
void RenderText(const Machine& m, uint8_t* pixels, bool blinkPhase) {
    int columns = m.videoMode <= 1 ? 40 : kTextColumns;
    int scale = kTextColumns / columns;
    int page = std::clamp(m.shownPage, 0, kTextPages - 1);
    for (int row = 0; row < kTextRows; row++) {
        for (int col = 0; col < columns; col++) {
            const TextCell& cell = m.text[page][row][col];
            int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
            bool hidden = (cell.attr & 0x80) && blinkPhase;
            const uint8_t* glyph = FontGlyph(16, cell.ch);
            for (int line = 0; line < 16; line++) {
                uint8_t bits = hidden ? 0 : glyph[line];
                uint8_t* out = pixels + (row * 16 + line) * 640 + col * 8 * scale;
                for (int px = 0; px < 8 * scale; px++)
                    out[px] = (bits & (0x80 >> (px / scale))) ? fg : bg;
            }
        }
    }
    if (m.textCursorOn && !blinkPhase) DrawTextCursor(m, page, pixels, scale);
}

}  // namespace

void RenderDisplay(uint8_t* pixels, int* width, int* height, bool blinkPhase) {
    const Machine& m = TheMachine();
    bool text = IsTextMode(m.videoMode);
    int w = 640, h = text ? 400 : kScreenHeight;
    if (m.videoMode == kModeGraphicsWindow) w = 320, h = 200;
    *width = w;
    *height = h;
    if (m.blanked)
        std::memset(pixels, 0, size_t(w) * h);
    else if (text)
        RenderText(m, pixels, blinkPhase);
    else
        RenderGraphics(m, pixels, w, 0, h);
}

bool DisplayBlinks() {
    const Machine& m = TheMachine();
    if (!IsTextMode(m.videoMode) || m.blanked) return false;
    if (m.textCursorOn) return true;
    for (const auto& row : m.text[std::clamp(m.shownPage, 0, kTextPages - 1)])
        for (const TextCell& cell : row)
            if (cell.attr & 0x80) return true;
    return false;
}

bool RenderGraphicsLines(uint8_t* pixels, int first, int last) {
    const Machine& m = TheMachine();
    if (IsTextMode(m.videoMode) || m.blanked) return false;
    int w = m.videoMode == kModeGraphicsWindow ? 320 : 640;
    int h = m.videoMode == kModeGraphicsWindow ? 200 : kScreenHeight;
    RenderGraphics(m, pixels, w, std::clamp(first, 0, h), std::clamp(last, 0, h));
    return true;
}
