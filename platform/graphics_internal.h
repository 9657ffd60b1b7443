// Shared helpers of the graphics operations (not for the editor): the raster
// functions, and the changed area that each operation marks and hands to the host.
#pragma once
#include <algorithm>
#include <cstdint>
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/machine.h"

inline bool OnScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// A new colour combined with the pixel's colour by a raster function (0, 8, 16, 24).
inline uint8_t Combine(int function, uint8_t old, int colour) {
    uint8_t c = uint8_t(colour & 15);
    switch (function & 24) {
        case kAnd: return old & c;
        case kOr: return old | c;
        case kXor: return old ^ c;
        default: return c;
    }
}

// The bounding box of the pixels an operation changed.
struct ChangedArea {
    int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
    void Add(int x, int y) {
        x1 = std::min(x1, x), y1 = std::min(y1, y);
        x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    void Add(int ax1, int ay1, int ax2, int ay2) {
        x1 = std::min(x1, ax1), y1 = std::min(y1, ay1);
        x2 = std::max(x2, ax2), y2 = std::max(y2, ay2);
    }
};

// Ends a drawing operation: marks what changed and lets the front end present it.
inline void FinishDrawing(const ChangedArea& area) {
    MarkDirty(area.x1, area.y1, area.x2, area.y2);
    HostTick(false);
}

// Plots one on-screen pixel with a raster function and records it.
inline void PlotPixel(Machine& m, ChangedArea& area, int function, int colour, int x, int y) {
    if (!OnScreen(x, y)) return;
    m.vram[y][x] = Combine(function, m.vram[y][x], colour);
    area.Add(x, y);
}
