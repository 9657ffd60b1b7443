// Tests of the graphics screen's images, pixels, lines and boxes: the Bitmap and
// Plane layouts byte for byte, round trips, put actions and their refusals, styles.
#include <gtest/gtest.h>
#include <algorithm>
#include "tests/platform_gfx_support.h"

namespace {

using GfxImageTest = GfxTest;
using GfxLineTest = GfxTest;

// ---- Bitmap images ----

struct BitmapLayoutCase {
    const char* name;
    int x1, y1;
    std::vector<std::string> rows;   // pixels of the rectangle, hex digits
    std::string bytes;               // the image
};

TEST_F(GfxImageTest, CaptureWritesTheBitmapLayout) {
    const BitmapLayoutCase cases[] = {
        {"one pixel", 3, 4, {"5"}, "01 00 01 00 80 00 80 00"},
        {"nine wide", 0, 0, {"012345678"}, "09 00 01 00 55 00 33 00 0F 00 00 80"},
        {"ten wide, two rows", 630, 348, {"FFFFFFFFFF", "0000000001"},
         "0A 00 02 00 FF C0 FF C0 FF C0 FF C0 00 40 00 00 00 00 00 00"},
        {"sixteen wide", 100, 7, {"8000000000000001"}, "10 00 01 00 00 01 00 00 00 00 80 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartTestMachine();
        for (size_t r = 0; r < c.rows.size(); r++) PaintRow(c.x1, c.y1 + int(r), c.rows[r]);
        int x2 = c.x1 + int(c.rows[0].size()) - 1, y2 = c.y1 + int(c.rows.size()) - 1;
        ImageBuffer buf = MakeBuffer(2, 0, 99);
        ASSERT_TRUE(CaptureImage(c.x1, c.y1, x2, y2, buf));
        long size = BitmapImageSize(c.x1, c.y1, x2, y2);
        EXPECT_EQ(Hex(buf, size), c.bytes);
        EXPECT_EQ(size, long(c.bytes.size() + 1) / 3);
        // the rest of the buffer is left alone
        EXPECT_EQ(buf.bytes[size], 0);
    }
}

TEST_F(GfxImageTest, CaptureAcceptsCornersInAnyOrder) {
    PaintRow(10, 10, "123");
    ImageBuffer a = MakeBuffer(1, 0, 99), b = MakeBuffer(1, 0, 99);
    ASSERT_TRUE(CaptureImage(10, 10, 12, 11, a));
    ASSERT_TRUE(CaptureImage(12, 11, 10, 10, b));
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST_F(GfxImageTest, FullPageRoundTripAtAnyOffset) {
    PaintNoise(7);
    std::vector<uint8_t> before = Screen();
    ImageBuffer buf = MakeBuffer(4, 0, 56006 / 4 + 1);
    ASSERT_TRUE(CaptureImage(0, 0, 319, 349, buf));
    EXPECT_EQ(BitmapImageSize(0, 0, 319, 349), 56004);
    FillBox(0, 0, 639, 349, 0);
    ASSERT_TRUE(PutImage(0, 0, buf, 0, kPutCopy));
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) ASSERT_EQ(At(x, y), before[y * 640 + x]) << x << "," << y;

    // an odd width at an odd place, put somewhere else
    ImageBuffer small = MakeBuffer(8, 0, 999);
    ASSERT_TRUE(CaptureImage(3, 5, 43, 20, small, 2));
    ASSERT_TRUE(PutImage(501, 301, small, 2, kPutCopy));
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 41; x++) ASSERT_EQ(At(501 + x, 301 + y), before[(5 + y) * 640 + 3 + x]);
    EXPECT_EQ(At(542, 301), 0);   // right of the image: untouched
}

// Image pixel (i, 0) has colour i; the screen below it has colour j in row j.
TEST_F(GfxImageTest, EveryPutActionCombinesEachPairOfColours) {
    struct ActionCase {
        int action;
        int (*expect)(int screen, int image);
    };
    const ActionCase cases[] = {
        {kPutOr, [](int s, int c) { return s | c; }},
        {kPutAnd, [](int s, int c) { return s & c; }},
        {kPutInvert, [](int, int c) { return 15 - c; }},
        {kPutCopy, [](int, int c) { return c; }},
        {kPutXor, [](int s, int c) { return s ^ c; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        StartTestMachine();
        PaintRow(0, 0, "0123456789ABCDEF");
        ImageBuffer buf = MakeBuffer(1, 0, 99);
        ASSERT_TRUE(CaptureImage(0, 0, 15, 0, buf));
        for (int j = 0; j < 16; j++) FillBox(100, 10 + j, 115, 10 + j, j);
        for (int j = 0; j < 16; j++) ASSERT_TRUE(PutImage(100, 10 + j, buf, 0, c.action));
        for (int j = 0; j < 16; j++)
            for (int i = 0; i < 16; i++) EXPECT_EQ(At(100 + i, 10 + j), c.expect(j, i)) << i << "," << j;
        EXPECT_EQ(At(116, 10), 0);
    }
}

TEST_F(GfxImageTest, PutFailsAndDrawsNothingWhenAnyPartWouldLeaveTheScreen) {
    PaintNoise(3);
    ImageBuffer buf = MakeBuffer(1, 0, 999);
    ASSERT_TRUE(CaptureImage(0, 0, 9, 4, buf));   // 10 x 5
    std::vector<uint8_t> before = Screen();
    const int places[][2] = {{-1, 0}, {0, -1}, {631, 0}, {0, 346}, {700, 10}, {-32768, -32768}};
    for (const auto& p : places) {
        EXPECT_FALSE(PutImage(p[0], p[1], buf, 0, kPutXor)) << p[0] << "," << p[1];
        EXPECT_EQ(Screen(), before);
    }
    EXPECT_TRUE(PutImage(630, 345, buf, 0, kPutXor));   // fits exactly
}

TEST_F(GfxImageTest, PutFailsOnHeadersThatTheBufferCanNotBack) {
    ImageBuffer buf = MakeBuffer(1, 0, 999);
    ASSERT_TRUE(CaptureImage(0, 0, 15, 9, buf));   // 4 + 10 * 4 * 2 = 84 bytes
    std::vector<uint8_t> before = Screen();
    ImageBuffer shortBuf = buf;
    ASSERT_TRUE(ResizeBuffer(shortBuf, 0, 82));
    std::copy(buf.bytes.begin(), buf.bytes.begin() + 83, shortBuf.bytes.begin());
    EXPECT_FALSE(PutImage(0, 0, shortBuf, 0, kPutCopy));     // one byte short
    ASSERT_TRUE(ResizeBuffer(shortBuf, 0, 83));
    std::copy(buf.bytes.begin(), buf.bytes.begin() + 84, shortBuf.bytes.begin());
    EXPECT_TRUE(PutImage(0, 0, shortBuf, 0, kPutCopy));      // exactly enough
    EXPECT_FALSE(PutImage(0, 0, buf, 1000, kPutCopy));       // element past the end
    EXPECT_FALSE(PutImage(0, 0, buf, -1, kPutCopy));         // element before the start
    EXPECT_FALSE(PutImage(0, 0, buf, 990, kPutCopy));        // zero header: no image
    EXPECT_FALSE(PutImage(0, 0, buf, 0, 5));                 // no such action
    PokeWord(buf, 0, -16);                                    // negative width
    EXPECT_FALSE(PutImage(0, 0, buf, 0, kPutCopy));
    EXPECT_EQ(Screen(), before);
}

TEST_F(GfxImageTest, CaptureFailsWhenTheImageDoesNotFitFromTheElement) {
    // 21 x 3 pixels: 4 + 3 * 4 * 3 = 40 bytes = five 8-byte elements
    ASSERT_EQ(BitmapImageSize(0, 0, 20, 2), 40);
    ImageBuffer buf = MakeBuffer(8, 0, 9);
    EXPECT_TRUE(CaptureImage(0, 0, 20, 2, buf, 5));     // elements 5-9
    EXPECT_FALSE(CaptureImage(0, 0, 20, 3, buf, 5));    // 52 bytes
    buf = MakeBuffer(8, 0, 9);
    EXPECT_FALSE(CaptureImage(0, 0, 20, 2, buf, 6));    // 32 bytes left
    EXPECT_FALSE(CaptureImage(0, 0, 20, 2, buf, 10));
    EXPECT_EQ(buf.bytes, std::vector<uint8_t>(80, 0));   // a failed capture writes nothing
    ImageBuffer fromOne = MakeBuffer(4, 1, 805);         // the status bar strip's buffer
    EXPECT_TRUE(CaptureImage(0, 180, 319, 199, fromOne, 1));
    EXPECT_FALSE(CaptureImage(0, 180, 319, 199, fromOne, 0));
}

TEST_F(GfxImageTest, CaptureFailsForRectanglesOffTheScreen) {
    ImageBuffer buf = MakeBuffer(8, 0, 14000);
    EXPECT_FALSE(CaptureImage(-1, 0, 10, 10, buf));
    EXPECT_FALSE(CaptureImage(0, 0, 640, 10, buf));
    EXPECT_FALSE(CaptureImage(0, 0, 10, 350, buf));
    EXPECT_TRUE(CaptureImage(0, 0, 639, 349, buf));
}

// ---- Plane images ----

TEST_F(GfxImageTest, PlaneImageSizes) {
    EXPECT_EQ(PlaneImageSize(15, 0, 0, 0, 0), 10);
    EXPECT_EQ(PlaneImageSize(15, 0, 0, 319, 349), 56006);
    EXPECT_EQ(PlaneImageSize(15, 0, 0, 319, 199), 32006);
    EXPECT_EQ(PlaneImageSize(1, 0, 0, 8, 0), 8);
    EXPECT_EQ(PlaneImageSize(0, 0, 0, 8, 0), 6);
    EXPECT_EQ(PlaneImageSize(15, 0, 0, 9, 0), BitmapImageSize(0, 0, 9, 0) + 2);
}

TEST_F(GfxImageTest, CapturePlanesWritesThePlaneLayout) {
    struct Case {
        const char* name;
        int mask;
        std::string pixels;
        std::string bytes;
    };
    const Case cases[] = {
        {"one pixel", 15, "5", "01 00 01 00 80 0F 00 80 00 80"},
        {"nine wide", 15, "012345678", "01 00 02 00 80 0F 00 80 0F 00 33 00 55 00"},
        {"ten wide", 15, "FFFFFFFFFF", "01 00 02 00 C0 0F FF C0 FF C0 FF C0 FF C0"},
        {"planes 0 and 3", 9, "012345678", "01 00 02 00 80 09 00 80 55 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartTestMachine();
        PaintRow(200, 100, c.pixels);
        int x2 = 200 + int(c.pixels.size()) - 1;
        ImageBuffer buf = MakeBuffer(8, 0, 9);
        ASSERT_TRUE(CapturePlanes(c.mask, 200, 100, x2, 100, buf));
        int32_t size = PlaneImageSize(c.mask, 200, 100, x2, 100);
        EXPECT_EQ(Hex(buf, size), c.bytes);
        EXPECT_EQ(size, int32_t(c.bytes.size() + 1) / 3);
    }
}

TEST_F(GfxImageTest, CapturePlanesFailsWhenItDoesNotFit) {
    ImageBuffer buf = MakeBuffer(1, 0, 9);
    EXPECT_TRUE(CapturePlanes(15, 0, 0, 0, 0, buf));        // 10 bytes
    EXPECT_FALSE(CapturePlanes(15, 0, 0, 0, 0, buf, 1));
    EXPECT_FALSE(CapturePlanes(15, 0, 0, 0, 1, buf));
    ImageBuffer big = MakeBuffer(8, 0, 999);
    EXPECT_FALSE(CapturePlanes(15, 0, 0, 640, 0, big));
    EXPECT_FALSE(CapturePlanes(15, 0, -1, 10, 0, big));
}

TEST_F(GfxImageTest, PlaneRoundTripAndPartialMasks) {
    PaintNoise(11);
    std::vector<uint8_t> before = Screen();
    ImageBuffer buf = MakeBuffer(8, 0, 10000);
    ASSERT_TRUE(CapturePlanes(15, 0, 0, 319, 199, buf));
    FillBox(0, 0, 639, 349, 0);
    PutPlanes(kReplace, 5, 3, buf);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) ASSERT_EQ(At(5 + x, 3 + y), before[y * 640 + x]);
    EXPECT_EQ(At(325, 3), 0);

    // an image of planes 1 and 2 changes only those bits, by the raster function
    FillBox(0, 0, 639, 349, 0);
    PaintRow(0, 0, "FFFF");
    ASSERT_TRUE(CapturePlanes(6, 0, 0, 3, 0, buf));
    const int functions[][2] = {{kReplace, 15}, {kAnd, 0xB}, {kOr, 15}, {kXor, 0xD}};
    for (const auto& f : functions) {
        FillBox(10, 10, 13, 10, 0xB);
        PutPlanes(f[0], 10, 10, buf);
        EXPECT_EQ(At(10, 10), f[1]) << f[0];
        EXPECT_EQ(At(13, 10), f[1]) << f[0];
    }
}

TEST_F(GfxImageTest, PutPlanesWritesOnlyThePixelsOfTheLastByteMask) {
    PaintRow(0, 0, "ABCDEFABCD");                   // 10 wide: mask 0xC0
    ImageBuffer buf = MakeBuffer(8, 0, 99);
    ASSERT_TRUE(CapturePlanes(15, 0, 0, 9, 0, buf));
    FillBox(0, 5, 20, 5, 7);
    PutPlanes(kReplace, 0, 5, buf);
    EXPECT_EQ(Row(0, 5, 18), "ABCDEFABCD77777777");
}

TEST_F(GfxImageTest, PutPlanesCutsAtTheScreenAndAtTheBufferWhateverTheHeaderSays) {
    PaintNoise(5);
    std::vector<uint8_t> before = Screen();
    // a header that claims 350 rows of 80 bytes in all planes, backed by 26 bytes
    ImageBuffer buf = MakeBuffer(2, 0, 12);
    buf.bytes = {0x5E, 0x01, 80, 0, 0xFF, 0x0F};
    buf.bytes.resize(26, 0xFF);
    PutPlanes(kReplace, 600, 340, buf);
    // 20 bytes of plane 3 in row 0: 40 pixels right of x 600, the rest cut at the edge
    for (int x = 0; x < 640; x++) {
        int want = x >= 600 ? before[340 * 640 + x] | 8 : before[340 * 640 + x];
        ASSERT_EQ(At(x, 340), want) << x;
    }
    for (int y = 0; y < 350; y++) {
        if (y == 340) continue;
        for (int x = 0; x < 640; x++) ASSERT_EQ(At(x, y), before[y * 640 + x]) << x << "," << y;
    }

    // placed partly above and left of the screen: only the on-screen part is drawn
    ImageBuffer img = MakeBuffer(8, 0, 99);
    FillBox(0, 0, 15, 3, 12);
    ASSERT_TRUE(CapturePlanes(15, 0, 0, 15, 3, img));
    PaintNoise(5);
    PutPlanes(kReplace, -8, -2, img);
    EXPECT_EQ(Row(0, 0, 9), "CCCCCCCC" + std::string(1, "0123456789ABCDEF"[before[8]]));
    EXPECT_EQ(At(0, 1), 12);
    EXPECT_EQ(At(0, 2), before[2 * 640]);
    // a buffer too short for the header draws nothing
    std::vector<uint8_t> now = Screen();
    ImageBuffer tiny = MakeBuffer(1, 0, 4);
    PutPlanes(kReplace, 0, 0, tiny);
    PutPlanes(kReplace, 0, 0, img, 500);
    EXPECT_EQ(Screen(), now);
}

// Random bytes as images at random places: puts either refuse and leave the screen
// alone or draw; nothing reads or writes outside the buffer or the screen.
TEST_F(GfxImageTest, RandomImagesNeverReachOutside) {
    uint32_t seed = 99;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % n);
    };
    for (int i = 0; i < 300; i++) {
        ImageBuffer buf = MakeBuffer(1, 0, next(300));
        for (uint8_t& b : buf.bytes) b = uint8_t(next(256));
        if (i % 3 == 0 && buf.bytes.size() >= 4) buf.bytes[1] = buf.bytes[3] = 0;   // small sizes
        int x = next(700) - 30, y = next(400) - 25;
        std::vector<uint8_t> before = Screen();
        if (!PutImage(x, y, buf, next(4), next(6))) {
            ASSERT_EQ(Screen(), before);
        }
        PutPlanes(next(32), x, y, buf, next(4));
    }
}

// ---- pixels ----

TEST_F(GfxImageTest, PixelsOnAndOffTheScreen) {
    SetPixel(639, 349, 9);
    EXPECT_EQ(GetPixel(639, 349), 9);
    EXPECT_EQ(GetPixelPlanes(639, 349), 9);
    SetPixel(640, 0, 9);
    SetPixel(-1, 5, 9);
    EXPECT_EQ(GetPixel(640, 0), -1);
    EXPECT_EQ(GetPixel(0, 350), -1);
    EXPECT_EQ(GetPixel(-1, -1), -1);
    EXPECT_EQ(GetPixelPlanes(-1, 0), 0);
    const int ops[][3] = {{kReplace, 6, 6}, {kAnd, 6, 0xA & 6}, {kOr, 6, 0xA | 6}, {kXor, 6, 0xA ^ 6}};
    for (const auto& op : ops) {
        SetPixel(3, 3, 0xA);
        SetPixelOp(op[0], op[1], 3, 3);
        EXPECT_EQ(GetPixel(3, 3), op[2]) << op[0];
    }
}

TEST_F(GfxImageTest, DrawingMarksTheChangedRectangle) {
    TakeChanges();
    FillBox(30, 20, 10, 40, 3);
    MachineChanges c = TakeChanges();
    EXPECT_EQ(c.x1, 10);
    EXPECT_EQ(c.y1, 20);
    EXPECT_EQ(c.x2, 30);
    EXPECT_EQ(c.y2, 40);
    SetPixel(700, 5, 1);
    c = TakeChanges();
    EXPECT_GT(c.x1, c.x2);   // nothing on the screen changed
    DrawText(0, "AB", 630, 345, 1, 2, 8);
    c = TakeChanges();
    EXPECT_EQ(c.x1, 630);
    EXPECT_EQ(c.x2, 639);
    EXPECT_EQ(c.y2, 349);
}

// ---- lines and boxes ----

TEST_F(GfxLineTest, LinesIncludeBothEndsInEitherDirection) {
    DrawLine(10, 10, 20, 15, 4);
    DrawLine(20, 25, 10, 20, 5);
    int a = 0, b = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++) a += At(x, y) == 4, b += At(x, y) == 5;
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 11);
    EXPECT_EQ(At(10, 10), 4);
    EXPECT_EQ(At(20, 15), 4);
    EXPECT_EQ(At(10, 20), 5);
    EXPECT_EQ(At(20, 25), 5);
    DrawLine(5, 100, 5, 100, 7);
    EXPECT_EQ(At(5, 100), 7);
}

TEST_F(GfxLineTest, StyleRunsFromBit15AlongTheLine) {
    struct Case {
        int style, x1, x2;
        std::string row;   // pixels 0-19 of the row
    };
    const Case cases[] = {
        {0xAFAF, 0, 19, "A0A0AAAAA0A0AAAAA0A0"},
        {0xAFAF, 19, 0, "A0A0AAAAA0A0AAAAA0A0"},     // right to left
        {-20561, 0, 19, "A0A0AAAAA0A0AAAAA0A0"},     // the same pattern as a 16-bit int
        {0xAFAF, -3, 19, "0AAAAA0A0AAAAA0A0AAA"},    // the pattern starts off the screen
        {-1, 0, 19, "AAAAAAAAAAAAAAAAAAAA"},
        {0, 0, 19, "00000000000000000000"},
        {0x8000, 0, 19, "A000000000000000A000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        StartTestMachine();
        DrawLine(c.x1, 50, c.x2, 50, 10, c.style);
        std::string want = c.row;
        if (c.x1 > c.x2) want = std::string(want.rbegin(), want.rend());
        EXPECT_EQ(Row(0, 50, 20), want);
    }
}

TEST_F(GfxLineTest, BoxOutlinesAndTheirStyleRunningClockwise) {
    DrawBox(20, 10, 10, 5, 3);                  // any order of the corners
    EXPECT_EQ(Row(10, 5, 11), "33333333333");
    EXPECT_EQ(Row(10, 10, 11), "33333333333");
    EXPECT_EQ(Row(10, 7, 11), "30000000003");
    DrawBox(50, 50, 50, 50, 6);                 // both corners equal: one pixel
    EXPECT_EQ(Row(49, 50, 3), "060");
    EXPECT_EQ(At(50, 49), 0);
    EXPECT_EQ(At(50, 51), 0);

    // 0xF0F0 over a 5 x 4 box: 14 outline pixels walked clockwise from the top left:
    // top row x 100-104 takes 11110, right column y 101-103 000, bottom row x 103-100
    // 1111, left column y 102-101 00
    DrawBox(100, 100, 104, 103, 9, 0xF0F0);
    EXPECT_EQ(Row(100, 100, 5), "99990");
    EXPECT_EQ(At(104, 101), 0);
    EXPECT_EQ(At(104, 102), 0);
    EXPECT_EQ(Row(100, 103, 5), "99990");
    EXPECT_EQ(At(100, 102), 0);
    EXPECT_EQ(At(100, 101), 0);
}

// Straight lines and boxes that leave the screen on any side keep the style running
// over the pixels off it: checked against the line walked pixel by pixel.
TEST_F(GfxLineTest, StraightLinesAndBoxesOffTheScreenKeepTheStyleRunning) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"left to right past both sides", -37, 20, 700, 20},
        {"right to left past both sides", 665, 349, -5, 349},
        {"up past the top", 639, 300, 639, -70},
        {"down past the bottom", 0, 330, 0, 420},
        {"wholly above", 10, -3, 600, -3},
        {"wholly right", 645, 10, 645, 90},
        {"far away ends", -40000, 100, 40000, 100},
    };
    const int styles[] = {0xAFAF, 0x8001, 0x7FFE, -1};
    for (const Case& c : cases)
        for (int style : styles) {
            SCOPED_TRACE(testing::Message() << c.name << " style " << style);
            StartTestMachine();
            DrawLine(c.x1, c.y1, c.x2, c.y2, 12, style);
            std::vector<uint8_t> want(640 * 350, 0);
            int x1 = std::clamp(c.x1, -32768, 32767), x2 = std::clamp(c.x2, -32768, 32767);
            int sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, sy = c.y2 > c.y1 ? 1 : c.y2 < c.y1 ? -1 : 0;
            int n = std::abs(x2 - x1) + std::abs(c.y2 - c.y1) + 1;
            for (int i = 0; i < n; i++) {
                int x = x1 + sx * i, y = c.y1 + sy * i;
                if ((style >> (15 - i % 16) & 1) && x >= 0 && x < 640 && y >= 0 && y < 350)
                    want[y * 640 + x] = 12;
            }
            EXPECT_EQ(Screen(), want);
        }
    // A box over the top left corner: the top edge's pixels off the screen still take
    // their bits, so the right edge starts where the pattern has got to.
    StartTestMachine();
    DrawBox(-6, -2, 9, 4, 5, 0xF0F0);
    // top edge x -6..9 (y = -2, off the screen) takes all 16 bits; the right edge
    // y -1..4 takes 111100; the bottom edge x 8..-6 goes on from bit 6: 00 1111 0000 11110
    EXPECT_EQ(Row(0, 0, 10), "0000000005");
    EXPECT_EQ(At(9, 1), 5);
    EXPECT_EQ(At(9, 2), 5);
    EXPECT_EQ(At(9, 3), 0);
    EXPECT_EQ(Row(0, 4, 10), "0005555000");
}

TEST_F(GfxLineTest, FillBoxClipsToTheScreen) {
    FillBox(-10, -10, 700, 400, 13);
    EXPECT_EQ(At(0, 0), 13);
    EXPECT_EQ(At(639, 349), 13);
    FillBox(5, 5, 3, 3, 2);
    EXPECT_EQ(Row(2, 3, 5), "D222D");
    FillBox(700, 10, 800, 20, 1);   // wholly off the screen: nothing
    EXPECT_EQ(At(639, 15), 13);
}

TEST_F(GfxLineTest, RasterLinesCombineWithTheScreen) {
    FillBox(0, 0, 30, 0, 5);
    DrawLineOp(kXor, 3, 0, 0, 30, 0);
    EXPECT_EQ(At(15, 0), 6);
    DrawLineOp(kXor, 3, 30, 0, 0, 0);
    EXPECT_EQ(Row(0, 0, 31), std::string(31, '5'));
    DrawLineOp(kOr, 8, 0, 0, 30, 0);
    EXPECT_EQ(At(30, 0), 13);
    DrawLineOp(kAnd, 4, 0, 0, 30, 0);
    EXPECT_EQ(At(0, 0), 4);
    DrawLineOp(kReplace, 1, -100, 0, 1000, 0);   // cut at both edges
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(639, 0), 1);
}

}  // namespace
