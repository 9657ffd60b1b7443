// What the two ways of dithering share between the pixel and the cell quantisers: the
// 8 x 8 Bayer threshold that ordered dithering adds to a colour, and the rows of
// errors that Floyd-Steinberg diffusion carries, in linear light.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "frontends/convert/convert_colour_space.h"

// The colour ordered dithering aims at for the pixel at (x, y): one of the two EGA
// colours whose mix looks nearest to the pixel's, as the Bayer threshold picks.
Linear OrderedTarget(const uint8_t* rgb, int x, int y);

// Errors carried to the row being mapped and to the one below it; shares that would
// fall outside the picture are dropped.
struct ErrorRows {
    explicit ErrorRows(int width) : here(size_t(width)), below(size_t(width)) {}
    std::vector<Linear> here, below;
    static void Add(std::vector<Linear>& row, int x, const Linear& e, float part) {
        if (x < 0 || x >= int(row.size())) return;
        row[size_t(x)].r += e.r * part, row[size_t(x)].g += e.g * part,
            row[size_t(x)].b += e.b * part;
    }
    // The row below becomes the row being mapped.
    void Next() {
        here.swap(below);
        for (Linear& e : below) e = {0, 0, 0};
    }
};

inline Linear Plus(const Linear& a, const Linear& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Linear Minus(const Linear& a, const Linear& b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Linear Scaled(const Linear& a, float k) { return {a.r * k, a.g * k, a.b * k}; }
