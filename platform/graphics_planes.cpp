// Plane images: PlaneImageSize, CapturePlanes and PutPlanes. Header: rows, bytes per
// row (16-bit words), the last-byte mask and the plane mask; then for each plane of
// the mask, in the order 3, 2, 1, 0, every row's bytes, leftmost pixel in bit 7.
#include <bit>
#include <cstdlib>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_rows.h"

namespace {

constexpr int kPlaneOrder[4] = {3, 2, 1, 0};

int PlaneCount(int planeMask) { return std::popcount(unsigned(planeMask & 15)); }

// Where each plane of the mask starts in the image data (planes 3, 2, 1, 0 in turn,
// each rows * rowBytes long); planes outside the mask get `absent`.
template <typename Byte>
void PlaneStarts(Byte* data, int planeMask, long planeBytes, Byte* absent, Byte* starts[4]) {
    for (int p : kPlaneOrder) {
        starts[p] = (planeMask & (1 << p)) ? data : absent;
        if (planeMask & (1 << p)) data += planeBytes;
    }
}

// The raster function as the PutImage action that does the same to each bit.
int ActionOf(int function) {
    switch (function & 24) {
        case kAnd: return kPutAnd;
        case kOr: return kPutOr;
        case kXor: return kPutXor;
        default: return kPutCopy;
    }
}

// Plane by plane and pixel by pixel, for the images that leave the screen on the left
// or right or that the buffer cuts off.
void PutPlanesByPixel(int function, int x, int y, const uint8_t* in, const uint8_t* end,
                      ChangedArea& area) {
    int rows = in[0] | (in[1] << 8), rowBytes = in[2] | (in[3] << 8);
    uint8_t lastMask = in[4], planeMask = in[5];
    in += 6;
    Machine& m = TheMachine();
    for (int p : kPlaneOrder) {
        if (!(planeMask & (1 << p))) continue;
        for (int r = 0; r < rows && in < end; r++) {
            int py = y + r;
            bool rowOn = py >= 0 && py < kScreenHeight;
            for (int b = 0; b < rowBytes && in < end; b++) {
                uint8_t byte = *in++;
                if (!rowOn) continue;
                uint8_t write = b == rowBytes - 1 ? lastMask : 0xFF;
                for (int i = 0; i < 8; i++) {
                    int px = x + 8 * b + i;
                    if (!(write & (0x80 >> i)) || px < 0 || px >= kScreenWidth) continue;
                    uint8_t old = m.vram[py][px];
                    int bit = (byte & (0x80 >> i)) ? 1 << p : 0;
                    uint8_t plane = Combine(function, old & (1 << p), bit) & (1 << p);
                    m.vram[py][px] = uint8_t((old & ~(1 << p)) | plane);
                    area.Add(px, py);
                }
            }
        }
    }
}

// A whole image whose bytes all lie on the screen except perhaps on the right of its
// last byte: row by row through the row kernels, all planes at once (each plane
// changes only its own bit, so their order does not matter). A last-byte mask that is
// not a run of pixels from the left goes pixel by pixel.
void PutPlanesByRow(int function, int x, int y, const uint8_t* in, ChangedArea& area) {
    int rows = in[0] | (in[1] << 8), rowBytes = in[2] | (in[3] << 8);
    uint8_t lastMask = in[4];
    int planeMask = in[5] & 15;
    long planeBytes = long(rows) * rowBytes;
    static const uint8_t zeros[kScreenWidth / 8] = {};
    const uint8_t* starts[4];
    PlaneStarts(in + 6, planeMask, planeBytes, zeros, starts);
    int lastPixels = std::countl_one(lastMask);
    bool lastIsRun = uint8_t(lastMask << lastPixels) == 0;
    int n = std::min(8 * (rowBytes - 1) + (lastIsRun ? lastPixels : 0), kScreenWidth - x);
    PutRowFn put = ActiveRows().put;
    int action = ActionOf(function);
    Machine& m = TheMachine();
    for (int r = std::max(0, -y); r < rows && y + r < kScreenHeight; r++) {
        const uint8_t* planes[4];
        for (int p = 0; p < 4; p++) planes[p] = starts[p] == zeros ? zeros : starts[p] + long(r) * rowBytes;
        uint8_t* dst = &m.vram[y + r][x];
        if (n > 0) {
            put(dst, n, planes, uint8_t(planeMask), action);
            area.Add(x, y + r, x + n - 1, y + r);
        }
        if (lastIsRun) continue;
        int b = rowBytes - 1;
        for (int i = 0; i < 8; i++) {
            int px = x + 8 * b + i;
            if (!(lastMask & (0x80 >> i)) || px >= kScreenWidth) continue;
            uint8_t old = m.vram[y + r][px];
            for (int p = 0; p < 4; p++) {
                if (!(planeMask & (1 << p))) continue;
                int bit = (planes[p][b] & (0x80 >> i)) ? 1 << p : 0;
                uint8_t plane = Combine(function, old & (1 << p), bit) & (1 << p);
                old = uint8_t((old & ~(1 << p)) | plane);
            }
            m.vram[y + r][px] = old;
            area.Add(px, y + r);
        }
    }
}

}  // namespace

int32_t PlaneImageSize(int planeMask, int x1, int y1, int x2, int y2) {
    int32_t rowBytes = std::abs(x2 - x1) / 8 + 1, rows = std::abs(y2 - y1) + 1;
    return rowBytes * rows * PlaneCount(planeMask) + 6;
}

bool CapturePlanes(int planeMask, int x1, int y1, int x2, int y2, ImageBuffer& buf,
                   int element) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return false;
    long offset = ElementOffset(buf, element);
    if (offset < 0 || BytesFrom(buf, element) < PlaneImageSize(planeMask, x1, y1, x2, y2))
        return false;
    int rows = y2 - y1 + 1, rowBytes = (x2 - x1) / 8 + 1;
    uint8_t lastMask = uint8_t(0xFF << (7 - ((x2 - x1) & 7)));
    uint8_t* out = buf.bytes.data() + offset;
    out[0] = uint8_t(rows), out[1] = uint8_t(rows >> 8);
    out[2] = uint8_t(rowBytes), out[3] = uint8_t(rowBytes >> 8);
    out[4] = lastMask;
    out[5] = uint8_t(planeMask & 15);
    out += 6;
    const Machine& m = TheMachine();
    uint8_t unused[kScreenWidth / 8];
    uint8_t* starts[4];
    PlaneStarts(out, planeMask & 15, long(rows) * rowBytes, unused, starts);
    CaptureRowFn capture = ActiveRows().capture;
    for (int r = 0; r < rows; r++) {
        uint8_t* planes[4];
        for (int p = 0; p < 4; p++) planes[p] = starts[p] == unused ? unused : starts[p] + long(r) * rowBytes;
        capture(&m.vram[y1 + r][x1], x2 - x1 + 1, planes);
    }
    return true;
}

// Each plane of the image changes only its own bit of the pixels, combined by the
// raster function; the last byte of a row writes only the pixels of the last-byte
// mask. What lies off the screen is skipped, and reading stops at the buffer's end.
void PutPlanes(int function, int x, int y, const ImageBuffer& buf, int element) {
    ChangedArea area;
    long offset = ElementOffset(buf, element);
    long avail = BytesFrom(buf, element);
    if (offset >= 0 && avail >= 6) {
        const uint8_t* in = buf.bytes.data() + offset;
        int rows = in[0] | (in[1] << 8), rowBytes = in[2] | (in[3] << 8);
        bool whole = 6 + long(rows) * rowBytes * PlaneCount(in[5]) <= avail;
        if (whole && rowBytes > 0 && x >= 0 && x + 8 * (rowBytes - 1) < kScreenWidth)
            PutPlanesByRow(function, x, y, in, area);
        else
            PutPlanesByPixel(function, x, y, in, in + avail, area);
    }
    FinishDrawing(area);
}
