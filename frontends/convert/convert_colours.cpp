// RGB pixels to EGA colour numbers one pixel at a time (pictures and PNG): exact colours
// kept, others mapped to the EGA colour that looks nearest (OKLab), plain, with the
// Bayer threshold, or with Floyd-Steinberg error diffusion in linear light (serpentine,
// the wanted colour clamped to what a screen can show, so errors never pile up).
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_colour_space.h"
#include "frontends/convert/convert_dither.h"

namespace {

void Diffuse(int width, int height, const std::vector<uint8_t>& rgb, Picture& out) {
    ErrorRows errors(width);
    for (int y = 0; y < height; y++, errors.Next()) {
        bool back = y & 1;
        int step = back ? -1 : 1;
        for (int k = 0; k < width; k++) {
            int x = back ? width - 1 - k : k;
            size_t i = size_t(y) * width + x;
            int exact = ExactEgaColour(&rgb[3 * i]);
            if (exact >= 0) {   // an EGA colour stays itself; what it was owed is dropped
                out.pixels[i] = uint8_t(exact);
                continue;
            }
            Linear wanted = Clamped(Plus(LinearOf(&rgb[3 * i]), errors.here[size_t(x)]));
            int c = NearestEga(LabOf(wanted));
            out.pixels[i] = uint8_t(c);
            Linear e = Minus(wanted, EgaLinear(c));
            ErrorRows::Add(errors.here, x + step, e, 7.f / 16);
            ErrorRows::Add(errors.below, x - step, e, 3.f / 16);
            ErrorRows::Add(errors.below, x, e, 5.f / 16);
            ErrorRows::Add(errors.below, x + step, e, 1.f / 16);
        }
    }
}

}  // namespace

long MapToEga(int width, int height, const std::vector<uint8_t>& rgb, Dither dither,
              Picture& out) {
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    long inexact = 0;
    for (size_t i = 0; i < out.pixels.size(); i++) inexact += ExactEgaColour(&rgb[3 * i]) < 0;
    if (inexact == 0 || dither == kDitherNone || dither == kDitherOrdered) {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                size_t i = size_t(y) * width + x;
                int exact = ExactEgaColour(&rgb[3 * i]);
                Linear wanted = dither == kDitherOrdered ? OrderedTarget(&rgb[3 * i], x, y)
                                                          : LinearOf(&rgb[3 * i]);
                out.pixels[i] = uint8_t(exact >= 0 ? exact : NearestEga(LabOf(wanted)));
            }
        return inexact;
    }
    Diffuse(width, height, rgb, out);
    return inexact;
}
