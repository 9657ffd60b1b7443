// Helpers of the graphics platform tests: a fresh machine per test, the screen as a
// vector, pictures painted from strings, and bytes of buffers written as hex.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/support/test_host.h"

struct GfxTest : ::testing::Test {
    void SetUp() override { StartTestMachine(); }

    static int At(int x, int y) { return TheMachine().vram[y][x]; }

    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> s(640 * 350);
        std::memcpy(s.data(), TheMachine().vram, s.size());
        return s;
    }

    // Fills the screen with a repeatable pattern of all 16 colours.
    static void PaintNoise(uint32_t seed) {
        Machine& m = TheMachine();
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 640; x++) {
                seed = seed * 1664525u + 1013904223u;
                m.vram[y][x] = uint8_t(seed >> 28);
            }
    }

    // The first n bytes of a buffer from the given byte offset, as hex pairs.
    static std::string Hex(const ImageBuffer& buf, size_t n, size_t from = 0) {
        std::string s;
        char tmp[4];
        for (size_t i = from; i < from + n && i < buf.bytes.size(); i++) {
            snprintf(tmp, sizeof tmp, "%02X", buf.bytes[i]);
            if (!s.empty()) s += ' ';
            s += tmp;
        }
        return s;
    }

    // Pixels (x, y) of the screen in a row, one hex digit each.
    static std::string Row(int x, int y, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += "0123456789ABCDEF"[At(x + i, y)];
        return s;
    }

    // Puts hex digits onto the screen from (x, y), one per pixel.
    static void PaintRow(int x, int y, const std::string& digits) {
        for (size_t i = 0; i < digits.size(); i++)
            TheMachine().vram[y][x + i] = uint8_t(std::stoi(digits.substr(i, 1), nullptr, 16));
    }
};
