// Row kernels of the image operations (not for the editor): one row of screen pixels,
// one byte each, to and from plane bytes (bit p of 8 pixels, leftmost in bit 7). The
// plain kernels run everywhere; where the processor has 32-byte (AVX2) or 64-byte
// (AVX-512BW) vector instructions the image operations use vector kernels that give
// the same bytes.
#pragma once
#include <cstdint>
#include <vector>

// Writes bit p of pixels[0..n) to planes[p], 8 pixels a byte; the bits of the last
// byte past n are 0.
using CaptureRowFn = void (*)(const uint8_t* pixels, int n, uint8_t* const planes[4]);
// Combines dst[0..n) with the image in planes[0..3] (a plane the image lacks points at
// zero bytes) by a PutImage action, and keeps the old value of the bits outside
// writeBits.
using PutRowFn = void (*)(uint8_t* dst, int n, const uint8_t* const planes[4],
                          uint8_t writeBits, int action);

struct RowKernels {
    const char* name;   // "plain", "avx2" or "avx512"
    CaptureRowFn capture;
    PutRowFn put;
};

extern const RowKernels kPlainRows;
// The kernel sets this processor runs, fastest first; the plain set is always the last.
const std::vector<const RowKernels*>& ProcessorRows();
// The set of ProcessorRows() with that name, or nullptr.
const RowKernels* ProcessorRowsNamed(const char* name);
// The kernels the image operations use: the fastest set of this processor.
const RowKernels& ActiveRows();
// Makes the image operations use other kernels (tests compare them, the benchmark
// measures each).
void UseRowKernels(const RowKernels& kernels);
