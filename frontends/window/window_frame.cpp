// Frame geometry: the 4:3 area, the nearest-neighbour pixel maps and the changed
// rectangles of the picture.
#include "frontends/window/window_frame.h"
#include <algorithm>
#include <cstring>

namespace {
// 40 by 25 tiles; a picture beyond 640 x 400 would index past the table in ChangedTileRects.
constexpr int kMaxTilesX = 640 / kFrameTile, kMaxTilesY = 400 / kFrameTile;
}

FrameRect FitPictureArea(int windowWidth, int windowHeight) {
    int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    // The tighter side decides: a 1000 x 600 window gives 800 x 600 at x 100, y 0.
    int aw = std::max(1, int(std::min<long long>(w, h * 4LL / 3)));
    int ah = std::max(1, int(std::min<long long>(h, aw * 3LL / 4)));
    return FrameRect{(w - aw) / 2, (h - ah) / 2, aw, ah};
}

void MapPixelSpan(int n, int size, std::vector<int>& of, std::vector<int>& first) {
    of.assign(n, 0);
    first.assign(size + 1, n);
    // Runs backwards so that the lowest i showing a picture pixel is the one left in first.
    for (int i = n - 1; i >= 0; i--) {
        of[i] = int((2LL * i + 1) * size / (2LL * n));
        first[of[i]] = i;
    }
    // In a shrunken picture some pixels have no window pixel and take the next one's start, an
    // empty span: n = 2, size = 4 gives of = 1, 3 and first = 0, 0, 1, 1, 2.
    for (int p = size - 1; p >= 0; p--) first[p] = std::min(first[p], first[p + 1]);
}

int ChangedTileRects(const uint8_t* now, const uint8_t* was, int w, int h, FrameRect* out,
                     int max) {
    const int tilesX = (w + kFrameTile - 1) / kFrameTile;
    const int tilesY = (h + kFrameTile - 1) / kFrameTile;
    bool changed[kMaxTilesY][kMaxTilesX] = {};
    bool any = false;
    for (int y = 0; y < h; y++) {
        const uint8_t* a = now + y * w;
        const uint8_t* b = was + y * w;
        if (std::memcmp(a, b, w) == 0) continue;
        for (int tx = 0; tx < tilesX; tx++) {
            int x = tx * kFrameTile, n = std::min(kFrameTile, w - x);
            if (!changed[y / kFrameTile][tx] && std::memcmp(a + x, b + x, n) != 0)
                changed[y / kFrameTile][tx] = any = true;
        }
    }
    if (!any) return 0;
    int count = 0;   // rectangles in tiles so far
    for (int ty = 0; ty < tilesY; ty++) {
        for (int tx = 0; tx < tilesX; tx++) {
            if (!changed[ty][tx]) continue;
            int end = tx;
            while (end < tilesX && changed[ty][end]) end++;
            bool joined = false;
            for (int i = 0; i < count && !joined; i++) {
                FrameRect& r = out[i];
                // Still in tiles: the rectangle must end exactly where this row begins.
                if (r.y + r.h == ty && r.x == tx && r.w == end - tx) r.h++, joined = true;
            }
            // Joining comes first, so a full list can still grow downwards.
            if (!joined && count == max) {
                out[0] = FrameRect{0, 0, w, h};
                return 1;
            }
            if (!joined) out[count++] = FrameRect{tx, ty, end - tx, 1};
            // The tile at end is unchanged or past the row, so the loop's own step may skip it.
            tx = end;
        }
    }
    for (int i = 0; i < count; i++) {
        FrameRect& r = out[i];
        // Both far edges are taken before r.x and r.y turn into pixels, and cut to the picture:
        // with h = 350 the last row ends at 350, not 352.
        int x1 = std::min(w, (r.x + r.w) * kFrameTile), y1 = std::min(h, (r.y + r.h) * kFrameTile);
        r.x *= kFrameTile, r.y *= kFrameTile;
        r.w = x1 - r.x, r.h = y1 - r.y;
    }
    return count;
}
