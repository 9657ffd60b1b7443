// Bitmap images: CaptureImage and PutImage. An image is w and h as 16-bit words, then
// per row the bytes of plane 0, 1, 2 and 3, leftmost pixel in bit 7. Both go row by
// row through the row kernels, since the editor captures and puts the whole page on
// every key.
#include <cstdlib>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_rows.h"

namespace {

// Low byte first whatever the host's byte order: 640 is 0x280 and is stored as 80 02.
void WriteWord(uint8_t* p, int v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(unsigned(v) >> 8);
}

// The cast to int16_t extends the sign, so a header word of 0x8000 or more comes back negative and
// fails the callers' tests for a positive width and height.
int ReadWord(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }

}  // namespace

// Corners are inclusive and may come in either order. Columns 10 to 18 are 9 pixels, so 2 bytes
// per plane row; with 5 rows the image takes 4 + 5 * 4 * 2 = 44 bytes.
long BitmapImageSize(int x1, int y1, int x2, int y2) {
    long w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    return 4 + h * 4 * ((w + 7) / 8);
}

bool CaptureImage(int x1, int y1, int x2, int y2, ImageBuffer& buf, int element) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // With the corners in order, these two being on the screen means the whole rectangle is.
    if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return false;
    long size = BitmapImageSize(x1, y1, x2, y2);
    long offset = ElementOffset(buf, element);
    // Tested before the first write, so a capture that fails leaves the buffer as it was.
    if (offset < 0 || BytesFrom(buf, element) < size) return false;
    int w = x2 - x1 + 1, h = y2 - y1 + 1, rowBytes = (w + 7) / 8;
    uint8_t* out = buf.bytes.data() + offset;
    WriteWord(out, w);
    WriteWord(out + 2, h);
    out += 4;
    const Machine& m = TheMachine();
    CaptureRowFn capture = ActiveRows().capture;
    for (int y = y1; y <= y2; y++, out += 4 * rowBytes) {
        uint8_t* const planes[4] = {out, out + rowBytes, out + 2 * rowBytes, out + 3 * rowBytes};
        capture(&m.vram[y][x1], w, planes);
    }
    return true;
}

bool PutImage(int x, int y, const ImageBuffer& buf, int element, int action) {
    ChangedArea area;
    long offset = ElementOffset(buf, element);
    long avail = BytesFrom(buf, element);
    // The header may be read only once 4 bytes are known to be there.
    bool ok = offset >= 0 && avail >= 4 && action >= kPutOr && action <= kPutXor;
    int w = 0, h = 0, rowBytes = 0;
    if (ok) {
        const uint8_t* in = buf.bytes.data() + offset;
        w = ReadWord(in), h = ReadWord(in + 2);
        rowBytes = (w + 7) / 8;
        // Both words are at most 32767 here, so the size stays below 2^30 and fits even a 32-bit
        // long.
        ok = w > 0 && h > 0 && avail >= 4 + long(h) * 4 * rowBytes && x >= 0 && y >= 0 &&
             x + w <= kScreenWidth && y + h <= kScreenHeight;
    }
    if (ok) {
        const uint8_t* in = buf.bytes.data() + offset + 4;
        Machine& m = TheMachine();
        PutRowFn put = ActiveRows().put;
        for (int row = 0; row < h; row++, in += 4 * rowBytes) {
            const uint8_t* const planes[4] = {in, in + rowBytes, in + 2 * rowBytes, in + 3 * rowBytes};
            put(&m.vram[y + row][x], w, planes, 0xFF, action);
        }
        area.Add(x, y, x + w - 1, y + h - 1);
    }
    // Reached on failure too, with the area still empty, so the host gets its tick either way.
    FinishDrawing(area);
    return ok;
}

std::vector<uint8_t> BitmapImagePixels(const ImageBuffer& buf, int element, int& w, int& h) {
    // Cleared first, so that each early return reports 0 by 0.
    w = h = 0;
    long offset = ElementOffset(buf, element);
    long avail = BytesFrom(buf, element);
    if (offset < 0 || avail < 4) return {};
    const uint8_t* in = buf.bytes.data() + offset;
    int width = ReadWord(in), height = ReadWord(in + 2), rowBytes = (width + 7) / 8;
    if (width <= 0 || height <= 0 || avail < 4 + long(height) * 4 * rowBytes) return {};
    w = width, h = height;
    std::vector<uint8_t> pixels(size_t(w) * h, 0);
    PutRowFn put = ActiveRows().put;
    in += 4;
    for (int row = 0; row < h; row++, in += 4 * rowBytes) {
        const uint8_t* const planes[4] = {in, in + rowBytes, in + 2 * rowBytes, in + 3 * rowBytes};
        // The kernel PutImage uses on video memory, here aimed at the vector, so the image may be
        // larger than the screen.
        put(pixels.data() + size_t(row) * w, w, planes, 0xFF, kPutCopy);
    }
    return pixels;
}
