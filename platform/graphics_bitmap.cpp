// Bitmap images: CaptureImage and PutImage. An image is w and h as 16-bit words, then
// per row the bytes of plane 0, 1, 2 and 3, leftmost pixel in bit 7. Both move 8
// pixels at a time, since the editor captures and puts the whole page on every key.
#include <bit>
#include <cstring>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

static_assert(std::endian::native == std::endian::little, "pixel packing assumes little endian");

namespace {

constexpr uint64_t kLowBits = 0x0101010101010101ULL;

// Bit p of 8 pixels (one byte each, leftmost first) gathered into a plane byte.
inline uint8_t GatherPlane(uint64_t pixels, int p) {
    return uint8_t((((pixels >> p) & kLowBits) * 0x8040201008040201ULL) >> 56);
}

// A plane byte spread to 8 pixel bytes of 0 or 1, leftmost first.
struct SpreadTable {
    uint64_t v[256];
    constexpr SpreadTable() : v() {
        for (int b = 0; b < 256; b++)
            for (int i = 0; i < 8; i++)
                if (b & (0x80 >> i)) v[b] |= uint64_t(1) << (8 * i);
    }
};
constexpr SpreadTable kSpread;

inline uint64_t CombineChunk(int action, uint64_t old, uint64_t c) {
    switch (action) {
        case kPutOr: return old | c;
        case kPutAnd: return old & c;
        case kPutInvert: return c ^ (kLowBits * 15);
        case kPutXor: return old ^ c;
        default: return c;
    }
}

void WriteWord(uint8_t* p, int v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(unsigned(v) >> 8);
}

int ReadWord(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }

}  // namespace

long BitmapImageSize(int x1, int y1, int x2, int y2) {
    long w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    return 4 + h * 4 * ((w + 7) / 8);
}

bool CaptureImage(int x1, int y1, int x2, int y2, ImageBuffer& buf, int element) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return false;
    long size = BitmapImageSize(x1, y1, x2, y2);
    long offset = ElementOffset(buf, element);
    if (offset < 0 || BytesFrom(buf, element) < size) return false;
    int w = x2 - x1 + 1, h = y2 - y1 + 1, rowBytes = (w + 7) / 8;
    uint8_t* out = buf.bytes.data() + offset;
    WriteWord(out, w);
    WriteWord(out + 2, h);
    out += 4;
    const Machine& m = TheMachine();
    for (int y = y1; y <= y2; y++, out += 4 * rowBytes) {
        const uint8_t* src = &m.vram[y][x1];
        for (int b = 0; b < rowBytes; b++) {
            uint64_t pixels = 0;
            int n = std::min(8, w - 8 * b);
            std::memcpy(&pixels, src + 8 * b, n);
            for (int p = 0; p < 4; p++) out[p * rowBytes + b] = GatherPlane(pixels, p);
        }
    }
    return true;
}

bool PutImage(int x, int y, const ImageBuffer& buf, int element, int action) {
    ChangedArea area;
    long offset = ElementOffset(buf, element);
    long avail = BytesFrom(buf, element);
    bool ok = offset >= 0 && avail >= 4 && action >= kPutOr && action <= kPutXor;
    int w = 0, h = 0, rowBytes = 0;
    if (ok) {
        const uint8_t* in = buf.bytes.data() + offset;
        w = ReadWord(in), h = ReadWord(in + 2);
        rowBytes = (w + 7) / 8;
        ok = w > 0 && h > 0 && avail >= 4 + long(h) * 4 * rowBytes && x >= 0 && y >= 0 &&
             x + w <= kScreenWidth && y + h <= kScreenHeight;
    }
    if (ok) {
        const uint8_t* in = buf.bytes.data() + offset + 4;
        Machine& m = TheMachine();
        for (int row = 0; row < h; row++, in += 4 * rowBytes) {
            uint8_t* dst = &m.vram[y + row][x];
            for (int b = 0; b < rowBytes; b++) {
                uint64_t c = kSpread.v[in[b]] | kSpread.v[in[rowBytes + b]] << 1 |
                             kSpread.v[in[2 * rowBytes + b]] << 2 |
                             kSpread.v[in[3 * rowBytes + b]] << 3;
                int n = std::min(8, w - 8 * b);
                uint64_t old = 0;
                std::memcpy(&old, dst + 8 * b, n);
                uint64_t result = CombineChunk(action, old, c);
                std::memcpy(dst + 8 * b, &result, n);
            }
        }
        area.Add(x, y, x + w - 1, y + h - 1);
    }
    FinishDrawing(area);
    return ok;
}
