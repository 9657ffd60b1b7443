// RGB pixels to EGA colour numbers: exact colours kept, others mapped to the nearest
// EGA colour, optionally with Floyd-Steinberg error diffusion.
#include <algorithm>
#include "frontends/convert/convert.h"
#include "platform/machine.h"

namespace {

int Channel(int c, int shift) { return int(kEgaPalette[c] >> shift & 255); }

// The EGA colour of exactly this RGB value, or -1.
int ExactColour(int r, int g, int b) {
    for (int c = 0; c < 16; c++)
        if (Channel(c, 16) == r && Channel(c, 8) == g && Channel(c, 0) == b) return c;
    return -1;
}

// The EGA colour nearest in RGB space; the lower number wins a tie.
int NearestColour(float r, float g, float b) {
    int best = 0;
    float bestDistance = 1e30f;
    for (int c = 0; c < 16; c++) {
        float dr = r - Channel(c, 16), dg = g - Channel(c, 8), db = b - Channel(c, 0);
        float d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

}  // namespace

long MapToEga(int width, int height, const std::vector<uint8_t>& rgb, bool dither,
              Picture& out) {
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    std::vector<float> wanted(rgb.begin(), rgb.end());   // colour with the spread errors
    long inexact = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            size_t i = size_t(y) * width + x;
            int exact = ExactColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            if (exact < 0) inexact++;
            float* w = &wanted[3 * i];
            int c = exact >= 0 && !dither ? exact
                                          : NearestColour(std::clamp(w[0], 0.f, 255.f),
                                                          std::clamp(w[1], 0.f, 255.f),
                                                          std::clamp(w[2], 0.f, 255.f));
            out.pixels[i] = uint8_t(c);
            if (!dither) continue;
            // 7/16 right, 3/16 below left, 5/16 below, 1/16 below right
            struct Share { int dx, dy; float part; };
            for (Share s : {Share{1, 0, 7.f / 16}, Share{-1, 1, 3.f / 16}, Share{0, 1, 5.f / 16},
                            Share{1, 1, 1.f / 16}}) {
                int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || nx >= width || ny >= height) continue;
                float* n = &wanted[3 * (size_t(ny) * width + nx)];
                n[0] += (w[0] - Channel(c, 16)) * s.part;
                n[1] += (w[1] - Channel(c, 8)) * s.part;
                n[2] += (w[2] - Channel(c, 0)) * s.part;
            }
        }
    return inexact;
}
