// RGB pixels to EGA colours for an ANSI picture, a cell (two pixels, one above the
// other) at a time. Without iCE colours a cell shows at most one bright colour: its
// background is one of the eight dark ones. So each cell gets the pair of colours it
// can show that looks nearest from a little way off: the error of each pixel and the
// error of the two pixels' mix (as the eye blends them) together, in OKLab. A pixel of
// an EGA colour keeps it. Dithering moves the colours a cell aims at: by the Bayer
// threshold, or by the errors of the cells before it (Floyd-Steinberg, serpentine, in
// linear light, clamped).
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_colour_space.h"
#include "frontends/convert/convert_dither.h"

namespace {

constexpr float kMixWeight = 2.0f;   // the mix's error beside the pixels' own

Linear Mix(const Linear& a, const Linear& b) {
    return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
}

struct PairTable {
    Lab mix[16][16];
    PairTable() {
        for (int t = 0; t < 16; t++)
            for (int b = 0; b < 16; b++) mix[t][b] = LabOf(Mix(EgaLinear(t), EgaLinear(b)));
    }
};

const PairTable& Pairs() {
    static const PairTable table;
    return table;
}

bool Showable(int top, int bottom, bool ice) { return ice || top < 8 || bottom < 8 || top == bottom; }

// What a cell aims at and what it must keep: fixed colours are -1 when free.
struct CellAim {
    Linear top, bottom;
    int fixedTop = -1, fixedBottom = -1;
};

struct Choice { int top, bottom; };

// The best showable pair for colours that do not depend on each other.
Choice BestPair(const CellAim& aim, bool ice) {
    Lab top = LabOf(aim.top), bottom = LabOf(aim.bottom), mix = LabOf(Mix(aim.top, aim.bottom));
    Choice best{0, 0};
    float bestScore = 1e30f;
    for (int t = 0; t < 16; t++) {
        if (aim.fixedTop >= 0 && t != aim.fixedTop) continue;
        float dt = aim.fixedTop >= 0 ? 0 : Distance2(top, EgaLab(t));
        for (int b = 0; b < 16; b++) {
            if ((aim.fixedBottom >= 0 && b != aim.fixedBottom) || !Showable(t, b, ice)) continue;
            float db = aim.fixedBottom >= 0 ? 0 : Distance2(bottom, EgaLab(b));
            float score = dt + db + kMixWeight * Distance2(mix, Pairs().mix[t][b]);
            if (score < bestScore) bestScore = score, best = {t, b};
        }
    }
    return best;
}

// Error diffusion: the bottom pixel also gets 5/16 of the top pixel's error, so its
// target depends on the top colour tried.
Choice BestDiffusedPair(const CellAim& aim, bool ice, Linear& topError, Linear& bottomError) {
    Lab top = LabOf(aim.top);
    Choice best{0, 0};
    float bestScore = 1e30f;
    for (int t = 0; t < 16; t++) {
        if (aim.fixedTop >= 0 && t != aim.fixedTop) continue;
        float dt = aim.fixedTop >= 0 ? 0 : Distance2(top, EgaLab(t));
        Linear eTop = aim.fixedTop >= 0 ? Linear{0, 0, 0} : Minus(aim.top, EgaLinear(t));
        Linear below = aim.fixedBottom >= 0 ? aim.bottom
                                            : Clamped(Plus(aim.bottom, Scaled(eTop, 5.f / 16)));
        Lab bottom = LabOf(below), mix = LabOf(Mix(aim.top, below));
        for (int b = 0; b < 16; b++) {
            if ((aim.fixedBottom >= 0 && b != aim.fixedBottom) || !Showable(t, b, ice)) continue;
            float db = aim.fixedBottom >= 0 ? 0 : Distance2(bottom, EgaLab(b));
            float score = dt + db + kMixWeight * Distance2(mix, Pairs().mix[t][b]);
            if (score < bestScore) {
                bestScore = score, best = {t, b};
                topError = eTop;
                bottomError = aim.fixedBottom >= 0 ? Linear{0, 0, 0} : Minus(below, EgaLinear(b));
            }
        }
    }
    return best;
}

struct CellPicture {
    int width, height;
    const std::vector<uint8_t>& rgb;
    Picture& out;
    const uint8_t* At(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
    void Put(int x, int y, int c) { out.pixels[size_t(y) * width + x] = uint8_t(c); }
};

// The aim of cell x of the line whose top row is y, before any dithering.
CellAim PlainAim(const CellPicture& p, int x, int y) {
    CellAim aim;
    aim.fixedTop = ExactEgaColour(p.At(x, y));
    aim.top = LinearOf(p.At(x, y));
    if (y + 1 < p.height) {
        aim.fixedBottom = ExactEgaColour(p.At(x, y + 1));
        aim.bottom = LinearOf(p.At(x, y + 1));
    } else {
        aim.fixedBottom = 0;   // below the last row: black, as the writer shows it
        aim.bottom = EgaLinear(0);
    }
    return aim;
}

void MapPlain(CellPicture& p, Dither dither, bool ice) {
    for (int y = 0; y < p.height; y += 2)
        for (int x = 0; x < p.width; x++) {
            CellAim aim = PlainAim(p, x, y);
            if (dither == kDitherOrdered) {
                aim.top = OrderedTarget(p.At(x, y), x, y);
                if (y + 1 < p.height) aim.bottom = OrderedTarget(p.At(x, y + 1), x, y + 1);
            }
            Choice c = aim.fixedTop >= 0 && aim.fixedBottom >= 0
                           ? Choice{aim.fixedTop, aim.fixedBottom}
                           : BestPair(aim, ice);
            p.Put(x, y, c.top);
            if (y + 1 < p.height) p.Put(x, y + 1, c.bottom);
        }
}

// Errors go on in the direction of travel and to the next line: the top pixel's to the
// next cell (7/16 its top, 4/16 its bottom) and its own bottom pixel (5/16); the bottom
// pixel's to the next cell's bottom (7/16) and the tops of the line below (3, 5, 1/16).
void MapDiffused(CellPicture& p, bool ice) {
    ErrorRows tops(p.width), bottoms(p.width);
    for (int y = 0, line = 0; y < p.height; y += 2, line++) {
        bool back = line & 1;
        int step = back ? -1 : 1;
        for (int k = 0; k < p.width; k++) {
            int x = back ? p.width - 1 - k : k;
            CellAim aim = PlainAim(p, x, y);
            if (aim.fixedTop < 0) aim.top = Clamped(Plus(aim.top, tops.here[size_t(x)]));
            if (aim.fixedBottom < 0) aim.bottom = Clamped(Plus(aim.bottom, bottoms.here[size_t(x)]));
            Linear eTop{0, 0, 0}, eBottom{0, 0, 0};
            Choice c = aim.fixedTop >= 0 && aim.fixedBottom >= 0
                           ? Choice{aim.fixedTop, aim.fixedBottom}
                           : BestDiffusedPair(aim, ice, eTop, eBottom);
            p.Put(x, y, c.top);
            if (y + 1 < p.height) p.Put(x, y + 1, c.bottom);
            ErrorRows::Add(tops.here, x + step, eTop, 7.f / 16);
            ErrorRows::Add(bottoms.here, x + step, eTop, 4.f / 16);
            ErrorRows::Add(bottoms.here, x + step, eBottom, 7.f / 16);
            ErrorRows::Add(tops.below, x - step, eBottom, 3.f / 16);
            ErrorRows::Add(tops.below, x, eBottom, 5.f / 16);
            ErrorRows::Add(tops.below, x + step, eBottom, 1.f / 16);
        }
        tops.Next();
        bottoms.Next();
    }
}

}  // namespace

long MapCellsToEga(int width, int height, const std::vector<uint8_t>& rgb, Dither dither,
                   bool ice, Picture& out) {
    long inexact = 0;
    for (size_t i = 0; i < size_t(width) * height; i++) inexact += ExactEgaColour(&rgb[3 * i]) < 0;
    if (inexact == 0) return MapToEga(width, height, rgb, kDitherNone, out);
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    CellPicture p{width, height, rgb, out};
    if (dither == kDitherDiffusion) MapDiffused(p, ice);
    else MapPlain(p, dither, ice);
    return inexact;
}
