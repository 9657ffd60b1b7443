// What the tests that compare with Debian's ansilove share: its PNG read back as RGB,
// each pixel as the nearest EGA colour (its palette may differ a little from ours).
#pragma once
#include <png.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/machine.h"

struct Rendered {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    // The EGA colour nearest to an RGB colour given as sums over n pixels.
    static int Nearest(long r, long g, long b, long n) {
        int best = -1;
        long bestDistance = 0;
        for (int c = 0; c < 16; c++) {
            uint32_t e = kEgaPalette[c];
            long dr = r - n * long(e >> 16), dg = g - n * long((e >> 8) & 255),
                 db = b - n * long(e & 255);
            long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < bestDistance) bestDistance = d, best = c;
        }
        return best;
    }
    int Colour(int x, int y) const {
        const uint8_t* p = At(x, y);
        return Nearest(p[0], p[1], p[2], 1);
    }
    // The EGA colour nearest to the mean of the box's pixels.
    int MeanColour(int x, int y, int w, int h) const {
        long sum[3] = {0, 0, 0};
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                for (int k = 0; k < 3; k++) sum[k] += At(x + i, y + j)[k];
        return Nearest(sum[0], sum[1], sum[2], long(w) * h);
    }
};

inline bool ReadPng(const std::string& path, Rendered& out) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}
