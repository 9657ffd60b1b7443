// Plane images: PlaneImageSize, CapturePlanes and PutPlanes. Header: rows, bytes per
// row (16-bit words), the last-byte mask and the plane mask; then for each plane of
// the mask, in the order 3, 2, 1, 0, every row's bytes, leftmost pixel in bit 7.
#include <bit>
#include <cstdlib>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

constexpr int kPlaneOrder[4] = {3, 2, 1, 0};

int PlaneCount(int planeMask) { return std::popcount(unsigned(planeMask & 15)); }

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
    for (int p : kPlaneOrder) {
        if (!(planeMask & (1 << p))) continue;
        for (int y = y1; y <= y2; y++) {
            for (int b = 0; b < rowBytes; b++) {
                uint8_t byte = 0;
                for (int i = 0; i < 8 && x1 + 8 * b + i <= x2; i++)
                    if (m.vram[y][x1 + 8 * b + i] & (1 << p)) byte |= 0x80 >> i;
                *out++ = byte;
            }
        }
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
        const uint8_t* end = in + avail;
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
    FinishDrawing(area);
}
