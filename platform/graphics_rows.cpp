// Row kernels of the image operations: the plain 8-pixel kernels and the 64-pixel
// vector kernels (AVX-512BW, chosen at start-up when the processor has it). A vector
// kernel turns 64 pixel bytes into 64-bit plane masks and back in a few instructions,
// which is what makes the page snapshot of every key cost little more than a copy.
#include "platform/graphics_rows.h"
#include <bit>
#include <cstring>
#include "platform/graphics.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PIXMONGER_VECTOR_ROWS 1
#endif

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

template <typename T>
inline T Act(int action, T old, T c, T fifteen) {
    switch (action) {
        case kPutOr: return old | c;
        case kPutAnd: return old & c;
        case kPutInvert: return c ^ fifteen;
        case kPutXor: return old ^ c;
        default: return c;
    }
}

void CaptureRowPlain(const uint8_t* pixels, int n, uint8_t* const planes[4]) {
    for (int b = 0; 8 * b < n; b++) {
        uint64_t group = 0;
        std::memcpy(&group, pixels + 8 * b, n - 8 * b >= 8 ? 8 : n - 8 * b);
        for (int p = 0; p < 4; p++) planes[p][b] = GatherPlane(group, p);
    }
}

template <int kAction>
void PutRowPlainFor(uint8_t* dst, int n, const uint8_t* const planes[4], uint8_t writeBits) {
    uint64_t write = kLowBits * writeBits;
    for (int b = 0; 8 * b < n; b++) {
        uint64_t c = kSpread.v[planes[0][b]] | kSpread.v[planes[1][b]] << 1 |
                     kSpread.v[planes[2][b]] << 2 | kSpread.v[planes[3][b]] << 3;
        int k = n - 8 * b >= 8 ? 8 : n - 8 * b;
        uint64_t old = 0;
        std::memcpy(&old, dst + 8 * b, k);
        uint64_t r = Act<uint64_t>(kAction, old, c, kLowBits * 15);
        r = (old & ~write) | (r & write);
        std::memcpy(dst + 8 * b, &r, k);
    }
}

template <template <int> class Kernel, typename... Args>
void ByAction(int action, Args... args) {
    switch (action) {
        case kPutOr: Kernel<kPutOr>::Run(args...); break;
        case kPutAnd: Kernel<kPutAnd>::Run(args...); break;
        case kPutInvert: Kernel<kPutInvert>::Run(args...); break;
        case kPutXor: Kernel<kPutXor>::Run(args...); break;
        default: Kernel<kPutCopy>::Run(args...); break;
    }
}

template <int kAction>
struct PlainPut {
    static void Run(uint8_t* dst, int n, const uint8_t* const* planes, uint8_t writeBits) {
        PutRowPlainFor<kAction>(dst, n, planes, writeBits);
    }
};

void PutRowPlain(uint8_t* dst, int n, const uint8_t* const planes[4], uint8_t writeBits,
                 int action) {
    ByAction<PlainPut>(action, dst, n, planes, writeBits);
}

#ifdef PIXMONGER_VECTOR_ROWS

#define VECTOR_TARGET __attribute__((target("avx512f,avx512bw")))

// Reverses the 8 bytes of every 64-bit group, so that mask bit 8b + 7 - i stands for
// pixel 8b + i as in a plane byte.
VECTOR_TARGET inline __m512i ReverseGroups(__m512i v) {
    const long long low = 0x0001020304050607LL, high = 0x08090A0B0C0D0E0FLL;
    const __m512i order = _mm512_set_epi64(high, low, high, low, high, low, high, low);
    return _mm512_shuffle_epi8(v, order);
}

VECTOR_TARGET inline __mmask64 FirstPixels(int k) {
    return k >= 64 ? ~__mmask64(0) : (__mmask64(1) << k) - 1;
}

VECTOR_TARGET inline void GatherPlanes(__m512i v, uint64_t bits[4]) {
    v = ReverseGroups(v);
    for (int p = 0; p < 4; p++) bits[p] = _mm512_test_epi8_mask(v, _mm512_set1_epi8(char(1 << p)));
}

VECTOR_TARGET void CaptureRowVector(const uint8_t* pixels, int n, uint8_t* const planes[4]) {
    uint8_t *q0 = planes[0], *q1 = planes[1], *q2 = planes[2], *q3 = planes[3];
    int i = 0;
    uint64_t bits[4];
    for (; i + 64 <= n; i += 64, pixels += 64, q0 += 8, q1 += 8, q2 += 8, q3 += 8) {
        GatherPlanes(_mm512_loadu_si512(pixels), bits);
        std::memcpy(q0, &bits[0], 8), std::memcpy(q1, &bits[1], 8);
        std::memcpy(q2, &bits[2], 8), std::memcpy(q3, &bits[3], 8);
    }
    if (i == n) return;
    int k = n - i, bytes = (k + 7) / 8;
    GatherPlanes(_mm512_maskz_loadu_epi8(FirstPixels(k), pixels), bits);
    std::memcpy(q0, &bits[0], bytes), std::memcpy(q1, &bits[1], bytes);
    std::memcpy(q2, &bits[2], bytes), std::memcpy(q3, &bits[3], bytes);
}

// The 64 pixel bytes of 8 bytes of each plane, leftmost first.
VECTOR_TARGET inline __m512i SpreadPlanes(uint64_t p0, uint64_t p1, uint64_t p2, uint64_t p3) {
    __m512i c = _mm512_maskz_mov_epi8(p0, _mm512_set1_epi8(1));
    c = _mm512_mask_mov_epi8(c, p1, _mm512_or_si512(c, _mm512_set1_epi8(2)));
    c = _mm512_mask_mov_epi8(c, p2, _mm512_or_si512(c, _mm512_set1_epi8(4)));
    c = _mm512_mask_mov_epi8(c, p3, _mm512_or_si512(c, _mm512_set1_epi8(8)));
    return ReverseGroups(c);
}

template <int kAction>
VECTOR_TARGET inline __m512i VectorAct(__m512i old, __m512i c, __m512i write, bool all) {
    __m512i r;
    switch (kAction) {
        case kPutOr: r = _mm512_or_si512(old, c); break;
        case kPutAnd: r = _mm512_and_si512(old, c); break;
        case kPutInvert: r = _mm512_xor_si512(c, _mm512_set1_epi8(15)); break;
        case kPutXor: r = _mm512_xor_si512(old, c); break;
        default: r = c; break;
    }
    return all ? r : _mm512_ternarylogic_epi64(write, r, old, 0xCA);   // write ? r : old
}

template <int kAction>
struct VectorPut {
    VECTOR_TARGET static void Run(uint8_t* dst, int n, const uint8_t* const* planes,
                                  uint8_t writeBits) {
        const __m512i write = _mm512_set1_epi8(char(writeBits));
        const bool all = writeBits == 0xFF;
        const uint8_t *q0 = planes[0], *q1 = planes[1], *q2 = planes[2], *q3 = planes[3];
        int i = 0;
        for (; i + 64 <= n; i += 64, dst += 64, q0 += 8, q1 += 8, q2 += 8, q3 += 8) {
            uint64_t b0, b1, b2, b3;
            std::memcpy(&b0, q0, 8), std::memcpy(&b1, q1, 8);
            std::memcpy(&b2, q2, 8), std::memcpy(&b3, q3, 8);
            __m512i c = SpreadPlanes(b0, b1, b2, b3);
            __m512i old = kAction == kPutCopy && all ? c : _mm512_loadu_si512(dst);
            _mm512_storeu_si512(dst, VectorAct<kAction>(old, c, write, all));
        }
        if (i == n) return;
        int k = n - i, bytes = (k + 7) / 8;
        uint64_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        std::memcpy(&b0, q0, bytes), std::memcpy(&b1, q1, bytes);
        std::memcpy(&b2, q2, bytes), std::memcpy(&b3, q3, bytes);
        __m512i c = SpreadPlanes(b0, b1, b2, b3);
        __mmask64 keep = FirstPixels(k);
        __m512i old = _mm512_maskz_loadu_epi8(keep, dst);
        _mm512_mask_storeu_epi8(dst, keep, VectorAct<kAction>(old, c, write, all));
    }
};

void PutRowVector(uint8_t* dst, int n, const uint8_t* const planes[4], uint8_t writeBits,
                  int action) {
    ByAction<VectorPut>(action, dst, n, planes, writeBits);
}

const RowKernels kVectorRows = {CaptureRowVector, PutRowVector};

#endif

const RowKernels* Detect() {
#ifdef PIXMONGER_VECTOR_ROWS
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return &kVectorRows;
#endif
    return nullptr;
}

const RowKernels* active = nullptr;

}  // namespace

const RowKernels kPlainRows = {CaptureRowPlain, PutRowPlain};

const RowKernels* VectorRows() {
    static const RowKernels* vector = Detect();
    return vector;
}

const RowKernels& ActiveRows() {
    if (!active) active = VectorRows() ? VectorRows() : &kPlainRows;
    return *active;
}

void UseRowKernels(const RowKernels& kernels) { active = &kernels; }
