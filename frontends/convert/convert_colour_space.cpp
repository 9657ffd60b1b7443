// sRGB, linear light and OKLab, and the EGA colours in each: conversions by table where
// the input is a byte, OKLab by its published matrices.
#include "frontends/convert/convert_colour_space.h"
#include <array>
#include <cmath>
#include "platform/machine.h"

namespace {

// The two branches meet at the knee: 0.04045 / 12.92 is about 0.0031308, the bound Encode tests,
// so change the two constants together.
float Decode(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
float Encode(float v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; }

struct Tables {
    std::array<float, 256> linear;
    Linear egaLinear[16];
    Lab egaLab[16];
    // The order matters: linear is filled first because the EGA entries are looked up in it. LabOf
    // reads no table, so calling it here does not re-enter T() while its static is still being
    // built.
    Tables() {
        for (int i = 0; i < 256; i++) linear[i] = Decode(i / 255.f);
        for (int c = 0; c < 16; c++) {
            uint8_t rgb[3] = {uint8_t(kEgaPalette[c] >> 16), uint8_t(kEgaPalette[c] >> 8),
                              uint8_t(kEgaPalette[c])};
            egaLinear[c] = {linear[rgb[0]], linear[rgb[1]], linear[rgb[2]]};
            egaLab[c] = LabOf(egaLinear[c]);
        }
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

}  // namespace

// The mask keeps the index inside the table by wrapping, not clamping: 256 reads entry 0.
float LinearOfByte(int value) { return T().linear[value & 255]; }

uint8_t ByteOfLinear(float value) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and does not
    // reach lround.
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return uint8_t(std::lround(Encode(value) * 255));
}

Linear LinearOf(const uint8_t* rgb) {
    const auto& t = T().linear;
    return {t[rgb[0]], t[rgb[1]], t[rgb[2]]};
}

Lab LabOf(Linear c) {
    float l = 0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b;
    float m = 0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b;
    float s = 0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b;
    // cbrt also takes a negative input, where pow with a fractional exponent would give NaN.
    l = std::cbrt(l), m = std::cbrt(m), s = std::cbrt(s);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// The index is not checked here or in EgaLab: colour must be 0..15.
const Linear& EgaLinear(int colour) { return T().egaLinear[colour]; }
const Lab& EgaLab(int colour) { return T().egaLab[colour]; }

int ExactEgaColour(const uint8_t* rgb) {
    uint32_t value = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    for (int c = 0; c < 16; c++)
        if ((kEgaPalette[c] & 0xFFFFFF) == value) return c;
    return -1;
}

int NearestEga(const Lab& c) {
    int best = 0;
    float bestDistance = Distance2(c, EgaLab(0));
    for (int k = 1; k < 16; k++) {
        float d = Distance2(c, EgaLab(k));
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best;
}
