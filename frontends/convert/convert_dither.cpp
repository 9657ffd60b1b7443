// The 8 x 8 Bayer matrix of ordered dithering and the colour it gives a pixel: each
// colour is matched by the mix of two EGA colours that looks nearest to it (the two
// not too far apart, so that a pattern stays calm), and the threshold of the pixel's
// place in the matrix picks one of the two, as often as the mix wants it.
#include "frontends/convert/convert_dither.h"
#include <algorithm>
#include <mutex>
#include <vector>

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

// What a pair's own distance adds to its score: without it grey would be black and
// white in turn; this much measured best on the look test's photos.
constexpr float kSpread = 0.04f;

// Two colours and how much of the second: the mix that looks nearest to c.
struct Mix { uint8_t first, second, part; };   // part of 64

Mix BestMix(const Linear& c) {
    Lab want = LabOf(c);
    Mix best{0, 0, 0};
    float bestScore = 1e30f;
    for (int a = 0; a < 16; a++)
        for (int b = a; b < 16; b++) {
            const Linear &p = EgaLinear(a), &q = EgaLinear(b);
            float dr = q.r - p.r, dg = q.g - p.g, db = q.b - p.b;
            float length = dr * dr + dg * dg + db * db;
            float t = length > 0 ? ((c.r - p.r) * dr + (c.g - p.g) * dg + (c.b - p.b) * db) / length : 0;
            int part = std::clamp(int(t * 64 + 0.5f), 0, 64);
            float k = part / 64.f;
            Linear mixed{p.r + k * dr, p.g + k * dg, p.b + k * db};
            float score = Distance2(LabOf(mixed), want) + kSpread * Distance2(EgaLab(a), EgaLab(b));
            if (score < bestScore) bestScore = score, best = {uint8_t(a), uint8_t(b), uint8_t(part)};
        }
    return best;
}

// Mixes of colours with five bits a channel, worked out when first asked for.
struct MixCache {
    std::vector<Mix> mix = std::vector<Mix>(1 << 15);
    std::vector<bool> known = std::vector<bool>(1 << 15);
    std::mutex lock;
    Mix Of(const uint8_t* rgb) {
        int key = (rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3;
        std::lock_guard<std::mutex> hold(lock);
        if (!known[size_t(key)]) {
            uint8_t centre[3] = {uint8_t(rgb[0] | 4), uint8_t(rgb[1] | 4), uint8_t(rgb[2] | 4)};
            mix[size_t(key)] = BestMix(LinearOf(centre));
            known[size_t(key)] = true;
        }
        return mix[size_t(key)];
    }
};

}  // namespace

Linear OrderedTarget(const uint8_t* rgb, int x, int y) {
    static const Bayer bayer;
    static MixCache cache;
    Mix m = cache.Of(rgb);
    return EgaLinear(bayer.m[y & 7][x & 7] < m.part ? m.second : m.first);
}
