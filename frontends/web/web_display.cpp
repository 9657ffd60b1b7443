// The picture of the web page: what the emulated display shows, in the EGA palette as
// canvas pixels, handed to the page only when it changed and only the lines that did.
// Blinking text blinks as in the window; the page scales the canvas.
#include <emscripten.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "frontends/web/web.h"
#include "platform/machine.h"

namespace {

constexpr int kMaxPixels = 640 * 400;   // the largest picture (text mode)
constexpr int kBlinkHalfMs = 267;       // blinking text: on, then off as long

struct Display {
    uint8_t picture[kMaxPixels];        // what the display shows now
    uint8_t shown[kMaxPixels];          // what the canvas shows
    uint32_t rgba[kMaxPixels];
    uint32_t colours[16];               // the palette as canvas pixels
    int width = 0, height = 0;          // of the shown picture
};
Display d;

bool IsTextMode(int mode) { return mode <= 3 || mode == 7; }

void MapPalette() {
    for (int i = 0; i < 16; i++) {
        uint32_t rgb = kEgaPalette[i];
        d.colours[i] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    }
}

// The lines of the shown picture that the machine's changes reach, when only those
// need rendering and comparing: graphics shown as the canvas shows them. False when
// the whole picture must be looked at.
bool ChangedLines(const MachineChanges& c, const Machine& m, bool force, int& first, int& last) {
    if (force || c.display || d.width == 0 || IsTextMode(m.videoMode) || m.blanked)
        return false;
    first = std::clamp(c.y1 - m.displayStartY, 0, d.height);
    last = std::clamp(c.y2 + 1 - m.displayStartY, first, d.height);
    return true;
}

}  // namespace

void PresentFrame(bool force) {
    const Machine& m = TheMachine();
    MachineChanges changes = TakeChanges();
    bool text = IsTextMode(m.videoMode);
    bool phase = text && long(emscripten_get_now()) / kBlinkHalfMs % 2 == 1;
    // Graphics that did not change need no look; text is looked at for its blinking.
    if (!force && !changes.display && changes.x1 > changes.x2 && !text && d.width > 0) return;
    int w = d.width, h = d.height;
    int first = 0, last = h - 1;
    if (ChangedLines(changes, m, force, first, last)) {
        if (first == last) return;
        RenderGraphicsLines(d.picture, first, last);
        last--;
    } else {
        RenderDisplay(d.picture, &w, &h, phase);
        first = 0;
        last = h - 1;
    }
    bool whole = force || w != d.width || h != d.height;
    // Only the lines that differ from the canvas are made canvas pixels and sent.
    if (!whole) {
        while (first <= last && std::memcmp(d.picture + first * w, d.shown + first * w, w) == 0)
            first++;
        if (first > last) return;
        while (std::memcmp(d.picture + last * w, d.shown + last * w, w) == 0) last--;
    }
    if (d.colours[0] == 0) MapPalette();
    size_t from = size_t(first) * w, to = size_t(last + 1) * w;
    for (size_t i = from; i < to; i++) d.rgba[i] = d.colours[d.picture[i] & 15];
    std::memcpy(d.shown + from, d.picture + from, to - from);
    d.width = w;
    d.height = h;
    web_present(d.rgba, w, h, first, last + 1);
}

double DisplayChangesInMs() {
    if (!DisplayBlinks()) return -1;
    double now = emscripten_get_now();
    return (std::floor(now / kBlinkHalfMs) + 1) * kBlinkHalfMs - now;
}
