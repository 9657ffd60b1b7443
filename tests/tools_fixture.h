// A small editor on the test machine for the drawing-tool tests: a white default
// page, its undo snapshot taken, the cursor at (159, 100) and keys from a script.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/test_host.h"

struct ToolsTest : ::testing::Test {
    // The adjustable shapes leave their error trap armed; other tests expect none.
    void TearDown() override { DisarmTrap(); }

    // Starts a fresh editor with a white page and the given keys to come.
    void StartEditor(const std::string& keys = "") { StartBlankPage(keys, 5); }

    // The page as it stands, to compare with later.
    static std::vector<uint8_t> Screen()
    {
        const Machine& m = TheMachine();
        const uint8_t* all = reinterpret_cast<const uint8_t*>(m.vram);
        return std::vector<uint8_t>(all, all + sizeof m.vram);
    }

    static int At(int x, int y) { return TheMachine().vram[y][x]; }

    // Pixels of the logical screen left of column `right`+1 that differ from an
    // earlier picture (319: the page, where dialogs are erased; off it they may stay).
    static int Differences(const std::vector<uint8_t>& before, int right = 639)
    {
        std::vector<uint8_t> now = Screen();
        int n = 0;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x <= right; x++) n += now[y * 640 + x] != before[y * 640 + x];
        return n;
    }

    // The bounding box of the pixels in the page that are not the colour given.
    struct Box { int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1, count = 0; };
    static Box PixelsOtherThan(int colour, int right = 319, int bottom = 349)
    {
        Box b;
        for (int y = 0; y <= bottom; y++)
            for (int x = 0; x <= right; x++)
                if (At(x, y) != colour) {
                    b.x1 = std::min(b.x1, x); b.y1 = std::min(b.y1, y);
                    b.x2 = std::max(b.x2, x); b.y2 = std::max(b.y2, y);
                    b.count++;
                }
        return b;
    }

    // True when every pixel of the rectangle has the colour.
    static bool AllOf(int x1, int y1, int x2, int y2, int colour)
    {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (At(x, y) != colour) return false;
        return true;
    }
};
