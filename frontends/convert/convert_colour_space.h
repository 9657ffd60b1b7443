// The colour spaces the converter works in: sRGB bytes as files hold them, linear light
// for mixing, resampling and carrying dither errors, and OKLab for telling how near two
// colours look. The 16 EGA colours are kept in all three.
#pragma once
#include <cstdint>

struct Linear { float r, g, b; };
struct Lab { float l, a, b; };

// sRGB byte to linear light (0..1), and back (rounded, clamped).
float LinearOfByte(int value);
uint8_t ByteOfLinear(float value);
Linear LinearOf(const uint8_t* rgb);
Lab LabOf(Linear c);
// How far apart two colours look, squared: OKLab's distance with lightness counting
// half, which matches CIEDE2000 on converted photos better than the plain distance
// (the 16 colours differ far more in hue than in lightness).
constexpr float kLightnessWeight = 0.25f;
inline float Distance2(const Lab& x, const Lab& y) {
    float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
    return kLightnessWeight * dl * dl + da * da + db * db;
}
inline Linear Clamped(Linear c) {
    auto one = [](float v) { return v < 0 ? 0.f : v > 1 ? 1.f : v; };
    return {one(c.r), one(c.g), one(c.b)};
}

// The EGA colours: linear light and OKLab.
const Linear& EgaLinear(int colour);
const Lab& EgaLab(int colour);
// The EGA colour of exactly these sRGB bytes, or -1.
int ExactEgaColour(const uint8_t* rgb);
// The EGA colour that looks nearest; the lower number wins a tie.
int NearestEga(const Lab& c);
