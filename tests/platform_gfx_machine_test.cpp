// Tests of the emulated adapter and the image buffers: what the display shows in each
// mode, mode changes and retrace waits, buffer sizes, the memory ceiling and words.
#include <gtest/gtest.h>
#include "tests/platform_gfx_support.h"

namespace {

using GfxDisplayTest = GfxTest;
using GfxBufferTest = GfxTest;

struct Picture {
    std::vector<uint8_t> px = std::vector<uint8_t>(640 * 400, 99);
    int w = 0, h = 0;
    int At(int x, int y) const { return px[y * w + x]; }
};

Picture Render(bool blinkPhase = false) {
    Picture p;
    RenderDisplay(p.px.data(), &p.w, &p.h, blinkPhase);
    return p;
}

TEST_F(GfxDisplayTest, TextPagesShowInThe8x16Font) {
    Machine& m = TheMachine();
    m.text[0][0][0] = {'A', 0x1E};
    m.text[0][24][79] = {219, 0x9C};   // blinking
    m.text[2][0][0] = {219, 0x05};
    Picture p = Render();
    EXPECT_EQ(p.w, 640);
    EXPECT_EQ(p.h, 400);
    EXPECT_EQ(p.At(3, 2), 14);   // the tip of the A
    EXPECT_EQ(p.At(0, 2), 1);
    EXPECT_EQ(p.At(639, 399), 12);
    EXPECT_EQ(Render(true).At(639, 399), 1);   // hidden in the off phase
    EXPECT_EQ(p.At(8, 0), 0);                  // a blank cell: grey on black
    m.shownPage = 2;
    EXPECT_EQ(Render().At(0, 0), 5);
}

TEST_F(GfxDisplayTest, GraphicsWindowShowsFromTheDisplayStart) {
    SetVideoMode(kModeGraphics640);
    SetPixel(639, 349, 4);
    Picture full = Render();
    EXPECT_EQ(full.w, 640);
    EXPECT_EQ(full.h, 350);
    EXPECT_EQ(full.At(639, 349), 4);

    SetVideoMode(kModeGraphicsWindow);
    EXPECT_EQ(GetPixel(639, 349), 0);   // a mode change clears video memory
    SetLogicalScreen(640, 350);
    SetPixel(0, 149, 9);
    SetPixel(319, 348, 10);
    SetDisplayStart(0, 149);
    Picture p = Render();
    EXPECT_EQ(p.w, 320);
    EXPECT_EQ(p.h, 200);
    EXPECT_EQ(p.At(0, 0), 9);
    EXPECT_EQ(p.At(319, 199), 10);
    SetDisplayStart(0, 300);   // past the end of the screen: black
    EXPECT_EQ(Render().At(0, 199), 0);
    BlankDisplay(1);
    SetDisplayStart(0, 149);
    Picture blank = Render();
    EXPECT_EQ(blank.w, 320);
    EXPECT_EQ(blank.At(0, 0), 0);
    BlankDisplay(0);
    EXPECT_EQ(Render().At(0, 0), 9);
    EXPECT_TRUE(TakeChanges().display);
    EXPECT_FALSE(TakeChanges().display);
}

TEST_F(GfxDisplayTest, ColumnsOfTheWindowOffTheScreenShowBlack) {
    SetVideoMode(kModeGraphicsWindow);
    FillBox(0, 0, 639, 349, 7);
    SetPixel(0, 0, 1);
    SetPixel(639, 0, 2);
    for (int startX : {-5, 330, 700, -400}) {
        SetDisplayStart(startX, 0);
        Picture p = Render();
        for (int col = 0; col < 320; col++) {
            int x = startX + col;
            int expected = x < 0 || x > 639 ? 0 : x == 0 ? 1 : x == 639 ? 2 : 7;
            ASSERT_EQ(p.At(col, 0), expected) << startX << " " << col;
        }
    }
}

TEST_F(GfxDisplayTest, WaitRetraceWaitsSixtiethsOfASecond) {
    const int cases[][2] = {{1, 17}, {3, 50}, {60, 1000}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        long long before = TestClockMs();
        WaitRetrace(c[0]);
        EXPECT_EQ(TestClockMs() - before, c[1]) << c[0];
    }
    SetTestClockMs(86399990);   // never past midnight
    WaitRetrace(2);
    EXPECT_EQ(TestClockMs(), 86399999);
}

TEST_F(GfxDisplayTest, ResetGivesThePowerOnState) {
    SetVideoMode(kModeGraphicsWindow);
    FillBox(0, 0, 639, 349, 5);
    SelectFont(16);
    ResetMachine();
    EXPECT_EQ(TheMachine().videoMode, kModeText80);
    EXPECT_EQ(GetPixel(5, 5), 0);
    EXPECT_EQ(SelectedFontHeight(), 8);
}

// ---- buffers ----

TEST_F(GfxBufferTest, ElementsAndOffsets) {
    ImageBuffer b = MakeBuffer(4, 1, 805);
    EXPECT_EQ(b.bytes.size(), 3220u);
    EXPECT_EQ(ElementOffset(b, 0), -1);
    EXPECT_EQ(ElementOffset(b, 1), 0);
    EXPECT_EQ(ElementOffset(b, 805), 3216);
    EXPECT_EQ(ElementOffset(b, 806), -1);
    EXPECT_EQ(BytesFrom(b, 805), 4);
    EXPECT_EQ(BytesFrom(b, 806), 0);
    ImageBuffer none;   // a buffer never made holds nothing
    EXPECT_EQ(ElementOffset(none, 0), -1);
    EXPECT_EQ(BytesFrom(none, 0), 0);
}

TEST_F(GfxBufferTest, ResizeDiscardsTheContentsAndRefusesBadRanges) {
    ImageBuffer b = MakeBuffer(8, 0, 0);
    b.bytes[3] = 7;
    ASSERT_TRUE(ResizeBuffer(b, 0, 1000));
    EXPECT_EQ(b.bytes, std::vector<uint8_t>(8008, 0));
    EXPECT_FALSE(ResizeBuffer(b, 5, 4));
    EXPECT_EQ(b.lastElement, 1000);
    EXPECT_EQ(b.bytes.size(), 8008u);
    ASSERT_TRUE(ResizeBuffer(b, 1));
    EXPECT_EQ(b.firstElement, 0);
    EXPECT_EQ(b.bytes.size(), 16u);
}

TEST_F(GfxBufferTest, TheMemoryCeilingIsShared) {
    long base = MemoryInUse();
    {
        ImageBuffer a = MakeBuffer(8, 0, 999);
        EXPECT_EQ(MemoryInUse(), base + 8000);
        ImageBuffer copy = a;
        EXPECT_EQ(MemoryInUse(), base + 16000);
        ImageBuffer moved = std::move(copy);
        EXPECT_EQ(MemoryInUse(), base + 16000);
        long room = kMemoryCeiling - MemoryInUse();
        ImageBuffer c = MakeBuffer(1, 0, 0);
        EXPECT_FALSE(ResizeBuffer(c, 0, int(room)));   // one byte too many
        EXPECT_EQ(c.bytes.size(), 1u);
        EXPECT_TRUE(ResizeBuffer(c, 0, int(room) - 1));
        EXPECT_EQ(MemoryInUse(), kMemoryCeiling);
        EXPECT_FALSE(ResizeBuffer(a, 0, 1000));   // nothing left to grow into
        EXPECT_TRUE(ResizeBuffer(a, 0, 10));      // shrinking always works
    }
    EXPECT_EQ(MemoryInUse(), base);
}

TEST_F(GfxBufferTest, FailNextResizes) {
    ImageBuffer b = MakeBuffer(2, 0, 0);
    FailNextResizes(2);
    EXPECT_FALSE(ResizeBuffer(b, 0, 10));
    EXPECT_FALSE(ResizeBuffer(b, 0, 10));
    EXPECT_EQ(b.bytes.size(), 2u);
    EXPECT_TRUE(ResizeBuffer(b, 0, 10));
}

TEST_F(GfxBufferTest, WordsAreLittleEndianAtTheirElements) {
    ImageBuffer b = MakeBuffer(2, 0, 900);
    PokeWord(b, 899, -1);
    PokeWord(b, 898, 0x1234);
    EXPECT_EQ(b.bytes[1796], 0x34);
    EXPECT_EQ(b.bytes[1797], 0x12);
    EXPECT_EQ(PeekWord(b, 898), 0x1234);
    EXPECT_EQ(PeekWord(b, 899), -1);
    PokeWord(b, 901, 5);   // outside: ignored
    EXPECT_EQ(PeekWord(b, 901), 0);
    ImageBuffer odd = MakeBuffer(2, 3, 4);
    PokeWord(odd, 4, 0x0102);
    EXPECT_EQ(odd.bytes[2], 0x02);
    EXPECT_EQ(PeekWord(odd, 3), 0);
}

}  // namespace

TEST_F(GfxDisplayTest, TheTextCursorIsABlinkingUnderline) {
    Machine& m = TheMachine();
    m.videoMode = kModeText80;
    m.text[0][3][5] = TextCell{' ', 0x1E};   // yellow on blue
    m.cursorRow[0] = 3;
    m.cursorCol[0] = 5;
    EXPECT_EQ(Render().At(5 * 8 + 3, 3 * 16 + 13), 1);   // off until switched on
    m.textCursorOn = true;
    Picture on = Render(false), off = Render(true);
    for (int line = 0; line < 16; line++) {
        int expected = line == 13 || line == 14 ? 14 : 1;
        EXPECT_EQ(on.At(5 * 8 + 3, 3 * 16 + line), expected) << line;
        EXPECT_EQ(off.At(5 * 8 + 3, 3 * 16 + line), 1) << line;
    }
}
