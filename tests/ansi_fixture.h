// What the region, converter and picture-file tests share: an editor on the test
// machine in a temporary directory, a picture of many colour pairs, and the picture file
// layouts encoded here on their own, byte by byte, to compare the editor's files with.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/test_host.h"

// A fresh editor: white page, snapshot taken, cursor at (159, 100), default settings.
class PageTest : public EditorTest {
protected:
    void TearDown() override {
        DisarmTrap();
        CloseAllFiles();
        EditorTest::TearDown();
    }

    void StartEditor(const std::string& keys = "", int tail = 5) { StartBlankPage(keys, tail); }

    // Keys for the next widget or command; the run fails with OutOfKeys past them.
    void Keys(const std::string& keys) { AddTestKeys(keys); }

    static int At(int x, int y) { return TheMachine().vram[y][x]; }

    static std::vector<uint8_t> Screen() {
        const Machine& m = TheMachine();
        const uint8_t* all = reinterpret_cast<const uint8_t*>(m.vram);
        return std::vector<uint8_t>(all, all + sizeof m.vram);
    }

    // Pixels of the page (0,0)-(319,349) that differ from an earlier screen.
    static int PageDifferences(const std::vector<uint8_t>& before) {
        std::vector<uint8_t> now = Screen();
        int n = 0;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++) n += now[y * 640 + x] != before[y * 640 + x];
        return n;
    }

    // Selects a region directly, as the Selector leaves it.
    static void Select(int left, int top, int right, int bottom) {
        ed.selLeft = left;
        ed.selTop = top;
        ed.selRight = right;
        ed.selBottom = bottom;
    }
};

// Colour pairs in a fixed pseudo-random order: every pair of 16 x 16 comes, with runs
// of equal colours, bright and dark partners side by side and long repeats.
inline int PairColour(int x, int y) {
    uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    if ((x / 7 + y / 5) % 4 == 0) return (x / 3) % 16;      // short runs of one colour
    return int(v % 16);
}

// Paints the picture into the rectangle of the logical screen.
inline void PaintPairs(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) SetPixel(x, y, PairColour(x - x1, y - y1));
}

// ---- the picture file layouts, written out from the screen pixels ----

inline void PutWordLE(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

// Plane p of the 8 pixels from x on row y, leftmost in bit 7; pixels past x2 are 0.
inline int PlaneByte(int x, int x2, int y, int p) {
    int byte = 0;
    for (int bit = 0; bit < 8 && x + bit <= x2; bit++)
        if ((TheMachine().vram[y][x + bit] >> p) & 1) byte |= 0x80 >> bit;
    return byte;
}

// Bitmap image: w, h, then per row B bytes of each plane 0..3, leftmost pixel in bit 7.
inline std::string BitmapOf(int x1, int y1, int x2, int y2) {
    int w = x2 - x1 + 1, h = y2 - y1 + 1, b = (w + 7) / 8;
    std::string s;
    PutWordLE(s, w);
    PutWordLE(s, h);
    for (int y = y1; y <= y2; y++)
        for (int p = 0; p < 4; p++)
            for (int i = 0; i < b; i++) s += char(PlaneByte(x1 + 8 * i, x2, y, p));
    return s;
}

// Plane image, all four planes: h, B', last-byte mask, plane mask, then planes 3..0.
inline std::string PlanesOf(int x1, int y1, int x2, int y2) {
    int h = y2 - y1 + 1, b = (x2 - x1) / 8 + 1;
    std::string s;
    PutWordLE(s, h);
    PutWordLE(s, b);
    s += char((0xFF << (7 - ((x2 - x1) & 7))) & 0xFF);
    s += char(0x0F);
    for (int p = 3; p >= 0; p--)
        for (int y = y1; y <= y2; y++)
            for (int i = 0; i < b; i++) s += char(PlaneByte(x1 + 8 * i, x2, y, p));
    return s;
}

// A block file of the data: marker, segment, offset, length, data.
inline std::string BlockFileOf(const std::string& data, int segment = 0x2000, int offset = 0) {
    std::string s(1, char(0xFD));
    PutWordLE(s, segment);
    PutWordLE(s, offset);
    PutWordLE(s, int(data.size()));
    return s + data;
}

// The Bitmap and Bitplane files of a rectangle: image + filler (zeros) to
// PlaneImageSize + 11 bytes of data.
inline std::string BitmapFileOf(int x1, int y1, int x2, int y2) {
    return BlockFileOf(BitmapOf(x1, y1, x2, y2) + std::string(13, '\0'));
}
inline std::string BitplaneFileOf(int x1, int y1, int x2, int y2) {
    return BlockFileOf(PlanesOf(x1, y1, x2, y2) + std::string(11, '\0'));
}

// A block file compared with the segment and offset words left out (readers ignore them).
inline std::string WithoutPlace(const std::string& file) {
    return file.size() < 5 ? file : file.substr(0, 1) + file.substr(5);
}

// ---- end-to-end runs ----

// The page the headless runs below build, drawn on the test machine as a scratch
// canvas: white, the colour-pair picture at the top left (79 x 151, the size of the
// Selector's starting box) and the drawing cursor's black pixel at (159, 100).
inline void DrawPairPage() {
    StartTestMachine("", 0);
    FillBox(0, 0, 639, 349, 0);
    FillBox(0, 0, 319, 349, 15);
    PaintPairs(0, 0, 78, 150);
    SetPixel(159, 100, 0);
}

// The key script that loads the pair picture from PAIRS.PIC at the top left; Esc
// first ends the title logo and is ignored by the drawing loop.
inline std::string LoadPairsKeys() { return "<Esc>lPAIRS.PIC<Enter><Enter>"; }
