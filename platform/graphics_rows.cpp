// Row kernels of the image operations: the plain 8-pixel kernels, the AVX2 kernels
// (32-pixel vectors) and the AVX-512BW kernels (64-pixel vectors); ProcessorRows picks
// at start-up the ones the processor has. A vector kernel turns 32 or 64 pixel bytes
// into plane masks and back in a few instructions, which is what makes the page
// snapshot of every key cost little more than a copy.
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

// The 64-pixel kernels (AVX-512BW).

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw")))

// Reverses the 8 bytes of every 64-bit group, so that mask bit 8b + 7 - i stands for
// pixel 8b + i as in a plane byte.
AVX512_TARGET inline __m512i ReverseGroups(__m512i v) {
    const long long low = 0x0001020304050607LL, high = 0x08090A0B0C0D0E0FLL;
    const __m512i order = _mm512_set_epi64(high, low, high, low, high, low, high, low);
    return _mm512_shuffle_epi8(v, order);
}

AVX512_TARGET inline __mmask64 FirstPixels(int k) {
    return k >= 64 ? ~__mmask64(0) : (__mmask64(1) << k) - 1;
}

AVX512_TARGET inline void GatherPlanes(__m512i v, uint64_t bits[4]) {
    v = ReverseGroups(v);
    for (int p = 0; p < 4; p++) bits[p] = _mm512_test_epi8_mask(v, _mm512_set1_epi8(char(1 << p)));
}

AVX512_TARGET void CaptureRowAvx512(const uint8_t* pixels, int n, uint8_t* const planes[4]) {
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
AVX512_TARGET inline __m512i SpreadPlanes(uint64_t p0, uint64_t p1, uint64_t p2, uint64_t p3) {
    __m512i c = _mm512_maskz_mov_epi8(p0, _mm512_set1_epi8(1));
    c = _mm512_mask_mov_epi8(c, p1, _mm512_or_si512(c, _mm512_set1_epi8(2)));
    c = _mm512_mask_mov_epi8(c, p2, _mm512_or_si512(c, _mm512_set1_epi8(4)));
    c = _mm512_mask_mov_epi8(c, p3, _mm512_or_si512(c, _mm512_set1_epi8(8)));
    return ReverseGroups(c);
}

template <int kAction>
AVX512_TARGET inline __m512i Avx512Act(__m512i old, __m512i c, __m512i write, bool all) {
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
struct Avx512Put {
    AVX512_TARGET static void Run(uint8_t* dst, int n, const uint8_t* const* planes,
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
            _mm512_storeu_si512(dst, Avx512Act<kAction>(old, c, write, all));
        }
        if (i == n) return;
        int k = n - i, bytes = (k + 7) / 8;
        uint64_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        std::memcpy(&b0, q0, bytes), std::memcpy(&b1, q1, bytes);
        std::memcpy(&b2, q2, bytes), std::memcpy(&b3, q3, bytes);
        __m512i c = SpreadPlanes(b0, b1, b2, b3);
        __mmask64 keep = FirstPixels(k);
        __m512i old = _mm512_maskz_loadu_epi8(keep, dst);
        _mm512_mask_storeu_epi8(dst, keep, Avx512Act<kAction>(old, c, write, all));
    }
};

void PutRowAvx512(uint8_t* dst, int n, const uint8_t* const planes[4], uint8_t writeBits,
                  int action) {
    ByAction<Avx512Put>(action, dst, n, planes, writeBits);
}

const RowKernels kAvx512Rows = {"avx512", CaptureRowAvx512, PutRowAvx512};

// The AVX2 kernels (32-pixel vectors): the same steps with movemask for the plane masks
// and a byte shuffle with a bit test for the pixels, two vectors (64 pixels) at a time
// so that each plane gives 8 bytes.

#define AVX2_TARGET __attribute__((target("avx2")))

// Reverses the 8 bytes of every 64-bit group (see ReverseGroups).
AVX2_TARGET inline __m256i ReverseGroups32(__m256i v) {
    const long long low = 0x0001020304050607LL, high = 0x08090A0B0C0D0E0FLL;
    return _mm256_shuffle_epi8(v, _mm256_set_epi64x(high, low, high, low));
}

// Bit p of 32 pixels as 4 plane bytes: movemask takes bit 7 of every byte, so bit p
// is shifted up to it.
AVX2_TARGET inline uint32_t GatherPlane32(__m256i reversed, int p) {
    return uint32_t(_mm256_movemask_epi8(_mm256_slli_epi16(reversed, 7 - p)));
}

// The plane bytes of the 64 pixels from..from + 63, 8 to each plane.
AVX2_TARGET inline void Gather64(const uint8_t* from, uint8_t* q0, uint8_t* q1, uint8_t* q2,
                                 uint8_t* q3) {
    __m256i lo = ReverseGroups32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    __m256i hi = ReverseGroups32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32)));
    uint64_t b0 = GatherPlane32(lo, 0) | uint64_t(GatherPlane32(hi, 0)) << 32;
    uint64_t b1 = GatherPlane32(lo, 1) | uint64_t(GatherPlane32(hi, 1)) << 32;
    uint64_t b2 = GatherPlane32(lo, 2) | uint64_t(GatherPlane32(hi, 2)) << 32;
    uint64_t b3 = GatherPlane32(lo, 3) | uint64_t(GatherPlane32(hi, 3)) << 32;
    std::memcpy(q0, &b0, 8), std::memcpy(q1, &b1, 8);
    std::memcpy(q2, &b2, 8), std::memcpy(q3, &b3, 8);
}

// Captures pixels i..n - 1 (fewer than 64) of a row, kept apart so that the loop over
// the row needs no stack.
AVX2_TARGET __attribute__((noinline)) void CaptureRestAvx2(const uint8_t* pixels, int i, int n,
                                                           uint8_t* const* planes) {
    int k = n - i, bytes = (k + 7) / 8;
    alignas(32) uint8_t rest[64] = {};
    uint8_t b[4][8];
    std::memcpy(rest, pixels + i, k);
    Gather64(rest, b[0], b[1], b[2], b[3]);
    for (int p = 0; p < 4; p++) std::memcpy(planes[p] + i / 8, b[p], bytes);
}

AVX2_TARGET void CaptureRowAvx2(const uint8_t* pixels, int n, uint8_t* const planes[4]) {
    uint8_t *q0 = planes[0], *q1 = planes[1], *q2 = planes[2], *q3 = planes[3];
    int i = 0;
    for (; i + 64 <= n; i += 64, q0 += 8, q1 += 8, q2 += 8, q3 += 8)
        Gather64(pixels + i, q0, q1, q2, q3);
    if (i < n) CaptureRestAvx2(pixels, i, n, planes);
}

// Shifts the 64 pixels in lo and hi up by one bit and adds the bit of 8 bytes of a
// plane (the planes come highest first): every pixel j takes plane byte j / 8 and
// tests its bit 7 - j % 8.
AVX2_TARGET inline void SpreadPlane64(const uint8_t* plane, __m256i& lo, __m256i& hi) {
    const int64_t one = int64_t(kLowBits);
    const __m256i fromLow = _mm256_set_epi64x(3 * one, 2 * one, one, 0);
    const __m256i fromHigh = _mm256_set_epi64x(7 * one, 6 * one, 5 * one, 4 * one);
    const __m256i bit = _mm256_set1_epi64x(0x0102040810204080LL), ones = _mm256_set1_epi8(1);
    uint64_t bytes;
    std::memcpy(&bytes, plane, 8);
    const __m256i all = _mm256_set1_epi64x(int64_t(bytes));
    __m256i l = _mm256_min_epu8(_mm256_and_si256(_mm256_shuffle_epi8(all, fromLow), bit), ones);
    __m256i h = _mm256_min_epu8(_mm256_and_si256(_mm256_shuffle_epi8(all, fromHigh), bit), ones);
    lo = _mm256_add_epi8(_mm256_add_epi8(lo, lo), l);
    hi = _mm256_add_epi8(_mm256_add_epi8(hi, hi), h);
}

template <int kAction>
AVX2_TARGET inline __m256i Avx2Act(__m256i old, __m256i c, __m256i write, bool all) {
    __m256i r;
    switch (kAction) {
        case kPutOr: r = _mm256_or_si256(old, c); break;
        case kPutAnd: r = _mm256_and_si256(old, c); break;
        case kPutInvert: r = _mm256_xor_si256(c, _mm256_set1_epi8(15)); break;
        case kPutXor: r = _mm256_xor_si256(old, c); break;
        default: r = c; break;
    }
    // write ? r : old, bit by bit
    return all ? r : _mm256_xor_si256(old, _mm256_and_si256(_mm256_xor_si256(old, r), write));
}

// Puts the 64 pixels of 8 bytes of each plane at dst.
template <int kAction>
AVX2_TARGET inline void Put64(uint8_t* dst, const uint8_t* q0, const uint8_t* q1,
                              const uint8_t* q2, const uint8_t* q3, __m256i write, bool all) {
    __m256i lo = _mm256_setzero_si256(), hi = lo;
    SpreadPlane64(q3, lo, hi), SpreadPlane64(q2, lo, hi);
    SpreadPlane64(q1, lo, hi), SpreadPlane64(q0, lo, hi);
    __m256i* to = reinterpret_cast<__m256i*>(dst);
    __m256i oldLo = kAction == kPutCopy && all ? lo : _mm256_loadu_si256(to);
    __m256i oldHi = kAction == kPutCopy && all ? hi : _mm256_loadu_si256(to + 1);
    _mm256_storeu_si256(to, Avx2Act<kAction>(oldLo, lo, write, all));
    _mm256_storeu_si256(to + 1, Avx2Act<kAction>(oldHi, hi, write, all));
}

// Puts pixels i..n - 1 (fewer than 64) of a row, kept apart so that the loop over the
// row needs no stack.
template <int kAction>
AVX2_TARGET __attribute__((noinline)) void PutRestAvx2(uint8_t* dst, int i, int n,
                                                       const uint8_t* const* planes,
                                                       uint8_t writeBits) {
    int k = n - i, bytes = (k + 7) / 8;
    uint8_t b[4][8] = {};
    for (int p = 0; p < 4; p++) std::memcpy(b[p], planes[p] + i / 8, bytes);
    alignas(32) uint8_t rest[64] = {};
    std::memcpy(rest, dst + i, k);
    Put64<kAction>(rest, b[0], b[1], b[2], b[3], _mm256_set1_epi8(char(writeBits)),
                   writeBits == 0xFF);
    std::memcpy(dst + i, rest, k);
}

template <int kAction>
struct Avx2Put {
    AVX2_TARGET static void Run(uint8_t* dst, int n, const uint8_t* const* planes,
                                uint8_t writeBits) {
        const __m256i write = _mm256_set1_epi8(char(writeBits));
        const bool all = writeBits == 0xFF;
        const uint8_t *q0 = planes[0], *q1 = planes[1], *q2 = planes[2], *q3 = planes[3];
        int i = 0;
        for (; i + 64 <= n; i += 64, q0 += 8, q1 += 8, q2 += 8, q3 += 8)
            Put64<kAction>(dst + i, q0, q1, q2, q3, write, all);
        if (i < n) PutRestAvx2<kAction>(dst, i, n, planes, writeBits);
    }
};

void PutRowAvx2(uint8_t* dst, int n, const uint8_t* const planes[4], uint8_t writeBits,
                int action) {
    ByAction<Avx2Put>(action, dst, n, planes, writeBits);
}

const RowKernels kAvx2Rows = {"avx2", CaptureRowAvx2, PutRowAvx2};

#endif

const RowKernels* active = nullptr;

}  // namespace

const RowKernels kPlainRows = {"plain", CaptureRowPlain, PutRowPlain};

// The one place that decides which kernels this processor runs.
const std::vector<const RowKernels*>& ProcessorRows() {
    static const std::vector<const RowKernels*> sets = [] {
        std::vector<const RowKernels*> found;
#ifdef PIXMONGER_VECTOR_ROWS
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
            found.push_back(&kAvx512Rows);
        if (__builtin_cpu_supports("avx2")) found.push_back(&kAvx2Rows);
#endif
        found.push_back(&kPlainRows);
        return found;
    }();
    return sets;
}

const RowKernels* ProcessorRowsNamed(const char* name) {
    for (const RowKernels* kernels : ProcessorRows())
        if (std::strcmp(kernels->name, name) == 0) return kernels;
    return nullptr;
}

const RowKernels& ActiveRows() {
    if (!active) active = ProcessorRows().front();
    return *active;
}

void UseRowKernels(const RowKernels& kernels) { active = &kernels; }
