// The size of the picture an image becomes, and the image brought to it: resampled by
// libvips in linear light (a box shrink to near the size, then Lanczos 3), colours
// premultiplied by their alpha so that transparent pixels lend no colour, and composed
// over the background colour; without a size, the image's own pixels, opaque ones
// untouched, so that EGA colours stay exactly themselves.
#include <vips/vips.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include "frontends/convert/convert_colour_space.h"
#include "frontends/convert/convert_image.h"
#include "platform/machine.h"

namespace {

// Turns the size options into a width and height in pixels, and a decoded image into an RgbImage
// of three bytes a pixel. SizeFor does arithmetic on the image's dimensions alone; ResampleImage
// takes a width and height of that sort, while ComposeImage keeps the image's own. Both put the
// EGA background behind the pixels and count in seeThrough those that let it show. Failure is a
// false return with the reason in error. Each intermediate VipsImage sits in a unique_ptr, so an
// early return releases it.
struct Unref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

struct Limits {
    int width, height;   // pixels
    int rowsPerLine;     // pixel rows in a unit of --height and --fit
    double shape;        // a pixel's width over its height as it is shown
    const char* what;
};

Limits LimitsOf(FileKind to) {
    switch (to) {
    case kKindAnsi: return {kAnsiMaxWidth, kAnsiMaxHeight, 2, 1, "an ANSI picture"};
    case kKindBitmap:
    case kKindBitplane:
        // 320 x 350 pixels shown at 4:3 make a pixel (4 / 320) / (3 / 350) = 35 / 24 as wide as it
        // is tall.
        return {kPictureMaxWidth, kPictureMaxHeight, 1, 35.0 / 24, "a picture file"};
    default: return {1 << 15, 1 << 15, 1, 1, "a PNG"};
    }
}

std::string Number(long n) { return std::to_string(n); }

Linear Background(int colour) { return EgaLinear(colour & 15); }

}  // namespace

// The first of width, height and fit that is set decides. One of them must be, and the image's
// width and height must not be 0, since both end up as divisors. The outputs are written only on
// success.
bool SizeFor(int width, int height, FileKind to, const ConvertOptions& o, int& outWidth,
             int& outHeight, std::string& error) {
    Limits limits = LimitsOf(to);
    bool ansi = to == kKindAnsi;
    int most = ansi ? kAnsiMaxHeight / 2 : limits.height;
    const char* across = ansi ? " columns" : " pixels";
    const char* down = ansi ? " lines" : " pixels";
    auto tooBig = [&](const std::string& what, int value, int limit, const char* unit) {
        error = what + " " + Number(value) + " is more than " + limits.what + " can hold (" +
                Number(limit) + unit + ")";
        return false;
    };
    if (o.width > limits.width) return tooBig("--width", o.width, limits.width, across);
    if (o.height > most) return tooBig("--height", o.height, most, down);
    if (o.fitWidth > limits.width) return tooBig("--fit", o.fitWidth, limits.width, across);
    if (o.fitHeight > most) return tooBig("--fit", o.fitHeight, most, down);
    // rows of the picture for one of its columns, the image's aspect kept
    double rowsPerColumn = double(height) / width * limits.shape;
    long w, h;
    if (o.width) {
        w = o.width;
        // A 640 x 480 image for .pic with --width 320 has 0.75 * 35 / 24 = 1.09375 rows a column,
        // so 350 rows.
        h = std::lround(w * rowsPerColumn);
    } else if (o.height) {
        h = long(o.height) * limits.rowsPerLine;
        w = std::lround(h / rowsPerColumn);
    } else {
        long boxWidth = o.fitWidth, boxHeight = long(o.fitHeight) * limits.rowsPerLine;
        w = boxWidth;
        h = std::lround(w * rowsPerColumn);
        // For ANSI, --fit 79x40 is a box of 79 x 80 pixels: a 480 x 640 image would be 105 rows
        // tall at the full width, so the height is set to 80 and the width becomes 60.
        if (h > boxHeight) h = boxHeight, w = std::min(boxWidth, std::lround(h / rowsPerColumn));
    }
    // A very flat or very narrow image can round to 0 on one side; it keeps one pixel there.
    w = std::max(1L, w), h = std::max(1L, h);
    if (w * h > kMostPixels || w > (1 << 15) || h > (1 << 15)) {
        error = "the size asked for (" + Number(w) + " x " + Number(h) + ") is more than " +
                Number(kMostPixels) + " pixels";
        return false;
    }
    outWidth = int(w), outHeight = int(h);
    return true;
}

// The pixels of the image; null with the reason when decoding failed.
void* PixelsOf(VipsImage* image, std::string& error) {
    size_t size = 0;
    // libvips computes lazily, so pending decoding and operations run here and their errors show
    // up only now. The buffer is the caller's to release with g_free.
    void* pixels = vips_image_write_to_memory(image, &size);
    if (!pixels) error = VipsReason();
    return pixels;
}

void ComposePixels(const uint8_t* pixels, int bands, int width, int height, int background,
                   RgbImage& out) {
    out.width = width, out.height = height;
    size_t n = size_t(width) * height;
    out.rgb.resize(3 * n);
    out.seeThrough = 0;
    Linear behind = Background(background);
    for (size_t i = 0; i < n; i++) {
        const uint8_t* p = pixels + i * bands;
        uint8_t* q = &out.rgb[3 * i];
        // Opaque pixels are copied as bytes instead of going through linear light and back, so no
        // rounding can shift an EGA colour.
        if (bands < 4 || p[3] == 255) {
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
            continue;
        }
        out.seeThrough++;
        float a = p[3] / 255.f;
        Linear c = LinearOf(p);
        q[0] = ByteOfLinear(a * c.r + (1 - a) * behind.r);
        q[1] = ByteOfLinear(a * c.g + (1 - a) * behind.g);
        q[2] = ByteOfLinear(a * c.b + (1 - a) * behind.b);
    }
}

bool ComposeImage(VipsImage* image, int background, RgbImage& out, std::string& error) {
    auto* bytes = static_cast<uint8_t*>(PixelsOf(image, error));
    if (!bytes) return false;
    ComposePixels(bytes, image->Bands, image->Xsize, image->Ysize, background, out);
    g_free(bytes);
    return true;
}

bool ResampleImage(VipsImage* image, int width, int height, int background, RgbImage& out,
                   std::string& error) {
    bool alpha = image->Bands == 4;
    VipsImage* t = nullptr;
    auto fail = [&] {
        error = VipsReason();
        return false;
    };
    Image colour, linear, premultiplied;
    if (vips_extract_band(image, &t, 0, "n", 3, nullptr)) return fail();
    colour.reset(t);
    if (vips_colourspace(colour.get(), &t, VIPS_INTERPRETATION_scRGB, nullptr)) return fail();
    linear.reset(t);
    if (alpha) {
        Image a, scaled, times;
        if (vips_extract_band(image, &t, 3, nullptr)) return fail();
        a.reset(t);
        if (vips_linear1(a.get(), &t, 1 / 255.0, 0, nullptr)) return fail();
        scaled.reset(t);
        if (vips_multiply(linear.get(), scaled.get(), &t, nullptr)) return fail();
        times.reset(t);
        if (vips_bandjoin2(times.get(), scaled.get(), &t, nullptr)) return fail();
        premultiplied.reset(t);
    } else {
        premultiplied = std::move(linear);
    }
    Image resized, exact;
    // The two scales differ when the shape changes: 640 x 480 to 320 x 350 is 0.5 across and about
    // 0.73 down.
    double across = double(width) / image->Xsize, down = double(height) / image->Ysize;
    if (vips_resize(premultiplied.get(), &t, across, "vscale", down, "kernel",
                    VIPS_KERNEL_LANCZOS3, nullptr))
        return fail();
    resized.reset(t);
    // rounding may leave a pixel more or less than asked for
    if (vips_embed(resized.get(), &t, 0, 0, width, height, "extend", VIPS_EXTEND_COPY, nullptr))
        return fail();
    // Exactly width x height from here on, which the loop below counts on: a missing edge row or
    // column repeats its neighbour, a surplus one is cut off.
    exact.reset(t);
    if (exact->BandFmt != VIPS_FORMAT_FLOAT) {
        Image was = std::move(exact);
        if (vips_cast_float(was.get(), &t, nullptr)) return fail();
        exact.reset(t);
    }
    auto* pixels = static_cast<float*>(PixelsOf(exact.get(), error));
    if (!pixels) return false;
    int bands = exact->Bands;
    out.width = width, out.height = height;
    size_t n = size_t(width) * height;
    out.rgb.resize(3 * n);
    out.seeThrough = 0;
    Linear behind = Background(background);
    for (size_t i = 0; i < n; i++) {
        const float* p = pixels + i * bands;
        // Lanczos has negative lobes and can overshoot at edges, so alpha is brought back into 0
        // to 1 before it weighs the background.
        float a = alpha ? std::clamp(p[3], 0.f, 1.f) : 1;
        // Below 254.5 alpha would round to a byte under 255, so this counts the same pixels as
        // see-through as ComposePixels does.
        if (a < 254.5f / 255) out.seeThrough++;
        uint8_t* q = &out.rgb[3 * i];
        // The colour already carries its alpha, so only the background is weighted here, unlike in
        // ComposePixels.
        q[0] = ByteOfLinear(p[0] + (1 - a) * behind.r);
        q[1] = ByteOfLinear(p[1] + (1 - a) * behind.g);
        q[2] = ByteOfLinear(p[2] + (1 - a) * behind.b);
    }
    g_free(pixels);
    return true;
}
