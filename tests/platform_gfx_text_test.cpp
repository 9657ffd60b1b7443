// Tests of the ROM fonts and text drawing: the generated glyphs, pen advance and
// return value, raster functions and transparency, and the cut at the right edge.
#include <gtest/gtest.h>
#include "platform/cp437.h"
#include "tests/platform_gfx_support.h"

namespace {

using GfxTextTest = GfxTest;

// Widened to int so that the rows compare directly with the lists of ints below. The glyph must
// have height bytes, one per row.
std::vector<int> Glyph(int height, int code) {
    const uint8_t* g = FontGlyph(height, code);
    return std::vector<int>(g, g + height);
}

TEST_F(GfxTextTest, RomFontsHaveFullBlocksEmptyBlanksAndTheirOwnShapes) {
    for (int h : {8, 14, 16}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(Glyph(h, 219), std::vector<int>(h, 0xFF));
        EXPECT_EQ(Glyph(h, 0), std::vector<int>(h, 0));
        EXPECT_EQ(Glyph(h, 32), std::vector<int>(h, 0));
        EXPECT_EQ(Glyph(h, 255), std::vector<int>(h, 0));   // the no-break space
        EXPECT_NE(Glyph(h, 1), std::vector<int>(h, 0));     // the smiling face
        EXPECT_NE(Glyph(h, 127), std::vector<int>(h, 0));   // the house
    }
    EXPECT_EQ(Glyph(8, 'A'), (std::vector<int>{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
    EXPECT_EQ(Glyph(14, 'A'), (std::vector<int>{0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6,
                                                0xC6, 0xC6, 0, 0, 0}));
    EXPECT_EQ(Glyph(16, 'A'), (std::vector<int>{0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6,
                                                0xC6, 0xC6, 0xC6, 0, 0, 0, 0}));
    // half blocks split the cell
    EXPECT_EQ(Glyph(8, 223), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(Glyph(16, 220)[15], 0xFF);
    EXPECT_EQ(Glyph(16, 220)[0], 0);
}

TEST_F(GfxTextTest, AdvanceAndTheReturnedX) {
    // An advance of 0 means the cell's own 8 pixels: 10 + 3 * 8 = 34. With 9 it is 10 + 3 * 9 =
    // 37.
    EXPECT_EQ(DrawText(0, "abc", 10, 10, 1, 2, 0), 34);
    EXPECT_EQ(DrawText(0, "abc", 10, 30, 1, 2, 9), 37);
    EXPECT_EQ(DrawText(0, "", 10, 50, 1, 2, 9), 10);
    EXPECT_EQ(DrawText(0, "\xDB\xDB", 100, 100, 4, 2, 11), 122);
    EXPECT_EQ(Row(100, 100, 22), "4444444400044444444000");   // the gaps stay
}

TEST_F(GfxTextTest, CellsTakeForegroundAndBackground) {
    FillBox(0, 0, 100, 40, 7);
    // Three cells of 8 pixels: the block at x 10, the blank at 18 and the A at 26, whose top row
    // 0x30 inks its third and fourth pixels.
    DrawText(0, "\xDB A", 10, 10, 4, 2, 8);
    for (int y = 10; y < 18; y++) {
        EXPECT_EQ(Row(10, y, 16), "4444444422222222");
        EXPECT_EQ(At(9, y), 7);
    }
    EXPECT_EQ(Row(26, 10, 8), "22442222");   // the top row of the A
    EXPECT_EQ(At(10, 18), 7);
    // transparent background: only the ink is drawn
    FillBox(0, 0, 100, 40, 7);
    // Adding 128 to the function leaves the background out, so colour 2 must not appear.
    DrawText(128, " A", 10, 20, 4, 2, 8);
    EXPECT_EQ(Row(10, 20, 16), "7777777777447777");
}

TEST_F(GfxTextTest, RasterFunctionsCombineTextWithThePicture) {
    PaintNoise(9);
    std::vector<uint8_t> before = Screen();
    DrawText(kXor, "Hi!", 40, 40, 12, 5, 8);
    EXPECT_NE(Screen(), before);
    // The same text xored twice restores the picture, as the bits of both ink and background
    // cancel out.
    DrawText(kXor, "Hi!", 40, 40, 12, 5, 8);
    EXPECT_EQ(Screen(), before);
    FillBox(0, 0, 20, 20, 9);
    // On colour 9 the ink gives 9 | 4 = 13 and the blank's background 9 | 2 = 11; x = 16 lies past
    // both cells and stays 9.
    DrawChar(kOr, 219, 0, 0, 4, 0);
    DrawChar(kOr, ' ', 8, 0, 4, 2);
    EXPECT_EQ(Row(0, 0, 17), "DDDDDDDDBBBBBBBB9");
    DrawChar(kAnd, 219, 0, 8, 12, 0);
    EXPECT_EQ(At(0, 8), 8);
    DrawChar(kXor + 128, ' ', 0, 8, 12, 15);   // transparent: the blank changes nothing
    EXPECT_EQ(At(0, 8), 8);
}

TEST_F(GfxTextTest, TextIsCutAtTheRightEdge) {
    FillBox(0, 0, 639, 349, 7);
    // The returned x counts the cells cut away too: 636 + 3 * 8 = 660, though only x 636 to 639
    // are drawn.
    EXPECT_EQ(DrawText(0, "\xDB\xDB\xDB", 636, 100, 1, 2, 8), 660);
    EXPECT_EQ(Row(632, 100, 8), "77771111");
    // Pixels past the right edge must not wrap round to the left end of this row or the next.
    for (int y = 99; y <= 108; y++) EXPECT_EQ(Row(0, y, 8), "77777777");
    DrawText(0, "\xDB", 636, 346, 1, 2, 8);   // and at the bottom
    EXPECT_EQ(At(639, 349), 1);
    EXPECT_EQ(At(0, 0), 7);
    // The cells span x -12 to -5 and -4 to 3, so only four pixels of the second are left.
    DrawText(0, "\xDB\xDB", -12, 200, 1, 2, 8);  // the left part of a cell is cut too
    EXPECT_EQ(Row(0, 200, 5), "11117");
}

TEST_F(GfxTextTest, FontSelection) {
    EXPECT_EQ(SelectedFontHeight(), 8);
    for (int h : {14, 16, 8}) {
        SelectFont(h);
        EXPECT_EQ(SelectedFontHeight(), h);
        FillBox(0, 0, 639, 349, 0);
        DrawChar(0, 219, 50, 50, 3, 0);
        // The full block inks each row of its cell, so its last row shows which font height
        // DrawChar used.
        EXPECT_EQ(At(50, 50 + h - 1), 3);
        EXPECT_EQ(At(50, 50 + h), 0);
    }
    SelectFont(14);
    SelectFont(10);   // no such font: the choice stays
    EXPECT_EQ(SelectedFontHeight(), 14);
}

TEST_F(GfxTextTest, Cp437ToUnicodeAndUtf8) {
    EXPECT_EQ(Cp437ToUnicode('A'), 0x41u);
    EXPECT_EQ(Cp437ToUnicode(0xDB), 0x2588u);
    EXPECT_EQ(Cp437ToUtf8(0xDB), "\u2588");
    EXPECT_EQ(Cp437ToUtf8(0xDF), "\u2580");
    EXPECT_EQ(Cp437ToUtf8(0xDC), "\u2584");
    EXPECT_EQ(Cp437ToUtf8(0x01), "\u263A");
    EXPECT_EQ(Cp437ToUtf8(0x7F), "\u2302");
    EXPECT_EQ(Cp437ToUtf8(0x82), "\u00E9");
    EXPECT_EQ(Cp437ToUtf8(0xFF), "\u00A0");
    // Code 0 comes out as a space, not as a NUL byte.
    EXPECT_EQ(Cp437ToUtf8(0), " ");
    EXPECT_EQ(Cp437TextToUtf8("a\xB0z"), "a\u2591z");
}

}  // namespace
