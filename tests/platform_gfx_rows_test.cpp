// Tests of the row kernels behind the image operations: every vector kernel set of
// this processor (AVX2, AVX-512BW) gives the same bytes as the plain one for every
// width, action and write mask, touches nothing past the row, and the image
// operations give the same screens and buffers with each set, including plane images
// clipped by the screen or cut by their buffer.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include "platform/graphics_rows.h"
#include "tests/platform_gfx_support.h"

namespace {

// The widths around the 8-, 32- and 64-pixel steps of the kernels.
const int kWidths[] = {1, 7, 8, 9, 31, 32, 33, 39, 63, 64, 65, 95, 96, 97, 100,
                       127, 128, 129, 320, 639, 640};

// PIXMONGER_ROWS=plain|avx2|avx512 makes every test of this program run with those
// kernels (as the benchmark does), so the whole suite can be run once with each.
const bool kForcedRows = [] {
    // Runs while the program's globals are set up, so the choice is in place before the first
    // test. An unset or empty variable keeps the default; a name this processor lacks ends the
    // program with status 2.
    const char* name = std::getenv("PIXMONGER_ROWS");
    if (!name || !*name) return false;
    const RowKernels* kernels = ProcessorRowsNamed(name);
    if (!kernels) {
        std::fprintf(stderr, "PIXMONGER_ROWS=%s: this processor has no such row kernels\n", name);
        std::exit(2);
    }
    UseRowKernels(*kernels);
    return true;
}();

// The kernel sets of this processor, plain first.
std::vector<const RowKernels*> KernelSets() {
    // ProcessorRows() lists the plain kernels last, so the loop leaves them out to avoid a second
    // entry. Index 0 is the one the others are compared with.
    std::vector<const RowKernels*> sets = {&kPlainRows};
    for (const RowKernels* kernels : ProcessorRows())
        if (kernels != &kPlainRows) sets.push_back(kernels);
    return sets;
}

// The vector kernel sets of this processor.
std::vector<const RowKernels*> VectorSets() {
    std::vector<const RowKernels*> sets = KernelSets();
    // Relies on KernelSets() putting the plain set first. The rest is empty on a processor without
    // vector kernels, and the tests that use this list skip then.
    sets.erase(sets.begin());
    return sets;
}

// Remembers the kernels in use before a test and puts them back afterwards, so a test may switch
// sets freely without changing what later tests run with, be it the default or a forced set.
struct RowKernelTest : GfxTest {
    const RowKernels* before = nullptr;
    void SetUp() override {
        GfxTest::SetUp();
        before = &ActiveRows();
    }
    void TearDown() override { UseRowKernels(*before); }
};

TEST(RowKernelSets, TheFastestRunsUnlessForcedAndEachIsFoundByItsName) {
    const std::vector<const RowKernels*>& sets = ProcessorRows();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back(), &kPlainRows);
    if (kForcedRows) {
        EXPECT_STREQ(ActiveRows().name, std::getenv("PIXMONGER_ROWS"));
    } else {
        EXPECT_EQ(&ActiveRows(), sets.front());
    }
    for (const RowKernels* kernels : sets) EXPECT_EQ(ProcessorRowsNamed(kernels->name), kernels);
    EXPECT_EQ(ProcessorRowsNamed("avx1024"), nullptr);
    EXPECT_EQ(ProcessorRowsNamed(""), nullptr);
}

TEST_F(RowKernelTest, VectorCaptureMatchesPlainAndStopsAtTheRow) {
    if (VectorSets().empty()) GTEST_SKIP() << "no vector kernels on this processor";
    std::mt19937 rng(7);
    for (const RowKernels* vector : VectorSets())
        for (int n : kWidths) {
            SCOPED_TRACE(testing::Message() << vector->name << " " << n);
            std::vector<uint8_t> pixels(n);
            for (uint8_t& p : pixels) p = uint8_t(rng() & 15);
            std::vector<uint8_t> out[2];
            for (int k = 0; k < 2; k++) {
                // The widest row, 640 pixels, takes 80 bytes, so each plane's 100 bytes leave at
                // least 20 that must keep 0xA5.
                out[k].assign(4 * 100, 0xA5);   // guard bytes past each plane's row
                uint8_t* const planes[4] = {&out[k][0], &out[k][100], &out[k][200], &out[k][300]};
                (k ? vector : &kPlainRows)->capture(pixels.data(), n, planes);
            }
            EXPECT_EQ(out[0], out[1]);
            // (n + 7) / 8 is the first byte after plane 0's row: 2 for 9 pixels, 80 for 640.
            // Checking it against the fill value also catches an overrun that both sets share.
            EXPECT_EQ(out[1][(n + 7) / 8], 0xA5);
        }
}

TEST_F(RowKernelTest, VectorPutMatchesPlainForEveryActionAndWriteMask) {
    if (VectorSets().empty()) GTEST_SKIP() << "no vector kernels on this processor";
    std::mt19937 rng(11);
    const uint8_t writeMasks[] = {0xFF, 0x0F, 0x05, 0x08, 0x00};
    for (const RowKernels* vector : VectorSets())
        for (int n : kWidths)
            for (int action = kPutOr; action <= kPutXor; action++)
                for (uint8_t write : writeMasks) {
                    SCOPED_TRACE(testing::Message() << vector->name << " " << n << " action " << action
                                 << " write " << int(write));
                    std::vector<uint8_t> image(4 * 80);
                    for (uint8_t& b : image) b = uint8_t(rng());
                    // The 64 extra pixels are as long as the largest kernel step, enough to notice
                    // a last step written in full.
                    std::vector<uint8_t> start(n + 64);   // old pixels, some with high bits set
                    for (uint8_t& p : start) p = uint8_t(rng() % 5 ? rng() & 15 : rng());
                    const uint8_t* const planes[4] = {&image[0], &image[80], &image[160], &image[240]};
                    std::vector<uint8_t> dst[2] = {start, start};
                    kPlainRows.put(dst[0].data(), n, planes, write, action);
                    vector->put(dst[1].data(), n, planes, write, action);
                    EXPECT_EQ(dst[0], dst[1]);
                    // The tail is held against the start pixels, since comparing the two results
                    // alone would miss an overrun made by both.
                    EXPECT_TRUE(std::equal(start.begin() + n, start.end(), dst[1].begin() + n));
                }
}

// PutPlanes as the layout defines it: plane by plane (3, 2, 1, 0), pixel by pixel.
void ReferencePutPlanes(std::vector<uint8_t>& screen, int function, int x, int y,
                        const ImageBuffer& buf) {
    // The six header bytes are read without a length check, so the buffer must hold at least
    // those; the test below makes none shorter.
    const uint8_t* in = buf.bytes.data();
    const uint8_t* end = in + buf.bytes.size();
    int rows = in[0] | in[1] << 8, rowBytes = in[2] | in[3] << 8;
    uint8_t lastMask = in[4], planeMask = in[5];
    in += 6;
    // A plane missing from the mask has no bytes in the image: with mask 9, plane 0's data follows
    // plane 3's directly. Mask bits above 3 are ignored.
    for (int p = 3; p >= 0; p--) {
        if (!(planeMask & (1 << p))) continue;
        for (int r = 0; r < rows; r++)
            for (int b = 0; b < rowBytes; b++) {
                // A cut buffer ends the drawing here. What earlier bytes changed stays, so some
                // pixels may have only their higher planes written.
                if (in == end) return;
                // Taken before any clipping, so bytes that fall off the screen still use up their
                // place in the data.
                uint8_t byte = *in++;
                for (int i = 0; i < 8; i++) {
                    int px = x + 8 * b + i, py = y + r;
                    // Bit 7 is the leftmost pixel, and lastMask applies to the final byte of each
                    // row only: with 2 bytes per row and 0xC0, pixels 0 to 9 are written and 10 to
                    // 15 left alone.
                    bool write = (b == rowBytes - 1 ? lastMask : 0xFF) & (0x80 >> i);
                    if (!write || px < 0 || px >= 640 || py < 0 || py >= 350) continue;
                    uint8_t& pixel = screen[py * 640 + px];
                    int bit = (byte & (0x80 >> i)) ? 1 << p : 0, old = pixel & (1 << p);
                    // Bits 3 and 4 choose the function; whatever is not and, or or xor replaces.
                    // For pixel 0xB, plane 2 and a set image bit, xor gives 0 ^ 4 = 4, and the
                    // pixel becomes 0xF.
                    int now = (function & 24) == kAnd ? old & bit
                            : (function & 24) == kOr  ? old | bit
                            : (function & 24) == kXor ? old ^ bit : bit;
                    pixel = uint8_t((pixel & ~(1 << p)) | now);
                }
            }
    }
}

// The generator runs on from one kernel set to the next, so each set draws different images; they
// are judged by the reference, not by each other.
TEST_F(RowKernelTest, PutPlanesOfRandomImagesMatchesThePlaneByPlaneLayout) {
    std::mt19937 rng(3);
    const uint8_t lastMasks[] = {0xFF, 0x80, 0xE0, 0xFE, 0x00, 0x5A, 0x81};
    for (const RowKernels* kernels : KernelSets()) {
        UseRowKernels(*kernels);
        for (int i = 0; i < 300; i++) {
            int rows = int(rng() % 40) + 1, rowBytes = int(rng() % 82) + (i % 50 == 0 ? 0 : 1);
            // Every seventh mask has its high four bits set, which must neither add planes nor
            // change the size.
            int planeMask = int(rng() % 16) | (i % 7 == 0 ? 0xF0 : 0);
            int planes = std::popcount(unsigned(planeMask & 15));
            long full = 6 + long(rows) * rowBytes * planes;
            // Every fifth buffer gets 6 to full + 5 bytes, so it may end right after the header or
            // anywhere in the data. The others hold the whole image and up to 2 spare bytes.
            long size = i % 5 == 0 ? 6 + long(rng() % full) : full + int(rng() % 3);
            ImageBuffer buf = MakeBuffer(1, 0, int(size) - 1);
            for (uint8_t& b : buf.bytes) b = uint8_t(rng());
            buf.bytes[0] = uint8_t(rows), buf.bytes[1] = 0;
            buf.bytes[2] = uint8_t(rowBytes), buf.bytes[3] = 0;
            buf.bytes[4] = lastMasks[rng() % 7], buf.bytes[5] = uint8_t(planeMask);
            // x runs from -30 to 669 and y from -30 to 369, so images can hang over each edge.
            int x = int(rng() % 700) - 30, y = int(rng() % 400) - 30;
            if (i % 3 == 0) x = int(rng() % 640);
            int function = int(rng() % 4) * 8;
            SCOPED_TRACE(testing::Message() << i << ": " << rows << " rows of " << rowBytes
                         << " bytes, planes " << planeMask << " at " << x << "," << y
                         << " function " << function << " size " << size);
            PaintNoise(uint32_t(i));
            std::vector<uint8_t> expected = Screen();
            ReferencePutPlanes(expected, function, x, y, buf);
            PutPlanes(function, x, y, buf);
            ASSERT_EQ(Screen(), expected);
        }
    }
}

TEST_F(RowKernelTest, ImageOperationsGiveTheSameResultsWithEitherKernels) {
    std::mt19937 rng(5);
    struct Result {
        std::vector<uint8_t> screen, bitmap, planes;
    };
    for (int i = 0; i < 60; i++) {
        int x1 = int(rng() % 640), y1 = int(rng() % 350);
        int x2 = std::min(639, x1 + int(rng() % 200)), y2 = std::min(349, y1 + int(rng() % 50));
        int action = int(rng() % 5), mask = int(rng() % 16), function = int(rng() % 4) * 8;
        // Keeps the whole rectangle on the screen, with tx + (x2 - x1) at most 639, because
        // PutImage refuses a place where any part would leave it.
        int tx = int(rng() % (640 - (x2 - x1))), ty = int(rng() % (350 - (y2 - y1)));
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " " << x2 << "," << y2);
        std::vector<Result> results;
        for (const RowKernels* kernels : KernelSets()) {
            UseRowKernels(*kernels);
            PaintNoise(uint32_t(i));
            Result r;
            // Both buffers are exactly as long as their images; with mask 0 the plane image is
            // just its 6-byte header.
            ImageBuffer bitmap = MakeBuffer(1, 0, int(BitmapImageSize(x1, y1, x2, y2)) - 1);
            ImageBuffer planes = MakeBuffer(1, 0, PlaneImageSize(mask, x1, y1, x2, y2) - 1);
            ASSERT_TRUE(CaptureImage(x1, y1, x2, y2, bitmap));
            ASSERT_TRUE(CapturePlanes(mask, x1, y1, x2, y2, planes));
            // New noise, so that the puts combine with another picture than the one captured.
            PaintNoise(uint32_t(i + 1000));
            ASSERT_TRUE(PutImage(tx, ty, bitmap, 0, action));
            PutPlanes(function, tx, ty, planes);
            r.screen = Screen(), r.bitmap = bitmap.bytes, r.planes = planes.bytes;
            results.push_back(r);
        }
        for (const Result& r : results) {
            EXPECT_EQ(r.screen, results[0].screen);
            EXPECT_EQ(r.bitmap, results[0].bitmap);
            EXPECT_EQ(r.planes, results[0].planes);
        }
    }
}

}  // namespace

namespace {

// A captured image reads back as the pixels it was taken from, with either kernel set;
// a header that reaches past its buffer gives no pixels.
TEST_F(RowKernelTest, BitmapImagePixelsGiveBackTheCapturedPixels) {
    std::mt19937 rng(11);
    for (const RowKernels* kernels : KernelSets()) {
        UseRowKernels(*kernels);
        for (int n : {1, 9, 79, 130}) {
            SCOPED_TRACE(n);
            for (int y = 0; y < 3; y++)
                for (int x = 0; x < n; x++) SetPixel(100 + x, 20 + y, int(rng() & 15));
            ImageBuffer buf = MakeBuffer(1, 0, int(BitmapImageSize(100, 20, 99 + n, 22)) - 1);
            ASSERT_TRUE(CaptureImage(100, 20, 99 + n, 22, buf, 0));
            int w = 0, h = 0;
            std::vector<uint8_t> pixels = BitmapImagePixels(buf, 0, w, h);
            ASSERT_EQ(w, n);
            ASSERT_EQ(h, 3);
            for (int y = 0; y < 3; y++)
                for (int x = 0; x < n; x++)
                    ASSERT_EQ(pixels[size_t(y) * n + x], GetPixel(100 + x, 20 + y)) << x << "," << y;
            ImageBuffer cut = MakeBuffer(1, 0, int(BitmapImageSize(100, 20, 99 + n, 22)) - 2);
            std::copy(buf.bytes.begin(), buf.bytes.begin() + cut.bytes.size(), cut.bytes.begin());
            // The buffer is one byte shorter than its header needs. w still holds n from the read
            // above, so the zero below shows that a failed read resets it.
            EXPECT_TRUE(BitmapImagePixels(cut, 0, w, h).empty());
            EXPECT_EQ(w, 0);
        }
    }
}

}  // namespace
