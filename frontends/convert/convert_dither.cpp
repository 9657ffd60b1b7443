// The 8 x 8 Bayer matrix of ordered dithering and the target colour it gives a pixel.
#include "frontends/convert/convert_dither.h"
#include <cmath>

namespace {

// The threshold map, built by the usual recursion from the 2 x 2 one: 0..63.
struct Bayer {
    int m[8][8];
    Bayer() {
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                int v = 0;
                for (int bit = 0; bit < 3; bit++) {
                    int xb = x >> bit & 1, yb = y >> bit & 1;
                    v |= ((xb ^ yb) << 1 | yb) << (2 * (2 - bit));
                }
                m[y][x] = v;
            }
    }
};

constexpr float kStep = 1.f / 3;   // between the EGA levels 00, 55, AA, FF

}  // namespace

Linear OrderedTarget(const uint8_t* rgb, int x, int y) {
    static const Bayer bayer;
    float t = (bayer.m[y & 7][x & 7] + 0.5f) / 64 - 0.5f;
    auto move = [&](uint8_t v) {
        float s = v / 255.f + t * kStep;
        s = s < 0 ? 0 : s > 1 ? 1 : s;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return {move(rgb[0]), move(rgb[1]), move(rgb[2])};
}
