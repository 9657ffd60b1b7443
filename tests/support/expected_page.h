// The page an end-to-end run of the drawing tools should end with, drawn by the test
// itself, and the comparison with a run's screen that reports the first mismatches.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "tests/support/headless_run.h"

// A run of the program with the default PXM3.CFG; Esc first ends the title logo and
// is ignored by the drawing loop.
inline HeadlessRun RunTools(const std::string& keys)
{
    return RunHeadless("<Esc>" + keys, {{"PXM3.CFG", DefaultConfigText()}});
}

// The page as the test expects it: white, the cursor's pixel black at its start.
struct Page {
    std::vector<int> px = std::vector<int>(320 * 350, 15);
    Page() { Set(159, 100, 0); }
    void Set(int x, int y, int c)
    {
        if (x >= 0 && y >= 0 && x < 320 && y < 350) px[y * 320 + x] = c;
    }
    void Block(int x1, int y1, int x2, int y2, int c)
    {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) Set(x, y, c);
    }
    void Box(int x1, int y1, int x2, int y2, int c)
    {
        Block(x1, y1, x2, y1, c);
        Block(x1, y2, x2, y2, c);
        Block(x1, y1, x1, y2, c);
        Block(x2, y1, x2, y2, c);
    }
    // Text in a ROM font, each cell in fg on bg, from (x, y).
    void Text(int x, int y, int height, const std::string& s, int fg, int bg)
    {
        for (unsigned char ch : s) {
            const uint8_t* glyph = FontGlyph(height, ch);
            for (int row = 0; row < height; row++)
                for (int col = 0; col < 8; col++)
                    Set(x + col, y + row, glyph[row] & (0x80 >> col) ? fg : bg);
            x += 8;
        }
    }
};

// Compares the page of a run with the expected one; reports the first mismatches.
// fenceBlack: column 320 must be black too (the loop blackens it only after a key).
inline void ExpectPage(const HeadlessRun& run, const Page& page, bool fenceBlack = false)
{
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int wrong = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++)
            if (run.Pixel(x, y) != page.px[y * 320 + x] && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << "," << y << ") is " << run.Pixel(x, y)
                              << ", expected " << page.px[y * 320 + x];
    EXPECT_EQ(wrong, 0) << run.dir;
    for (int y = 0; fenceBlack && y < 350; y++)
        ASSERT_EQ(run.Pixel(320, y), 0) << "column 320, line " << y;
}
