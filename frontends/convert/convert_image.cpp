// Images from outside read with libvips (but a PNG at its own size, which libpng reads
// in convert_png.cpp at a fraction of the cost): the kind told by the file's first
// bytes (not its name), only the six kinds the converter reads, any decoder error or truncation
// an error (not a picture with grey filled in), images above kMostPixels refused from
// their header before a pixel is decoded, a paletted PNG's indices checked against its
// palette, EXIF orientation applied, a resized image's colour profile followed, and a
// JPEG shrunk while it is decoded when it is only wanted much smaller. libvips starts without its loadable modules (PDF, HEIF,
// ImageMagick...): loading them all takes more time than converting a photo, and only
// BMP needs one, ImageMagick's, which is loaded when a BMP comes.
#include "frontends/convert/convert_image.h"
#include <gmodule.h>
#include <vips/vips.h>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Unref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

enum Format { kNotAnImage, kPng, kJpeg, kGif, kWebp, kBmp, kTiff };

Format FormatOf(const std::string& b) {
    auto starts = [&](const char* magic, size_t n, size_t at = 0) {
        return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return kPng;
    if (starts("\xFF\xD8\xFF", 3)) return kJpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return kGif;
    if (starts("RIFF", 4) && starts("WEBP", 4, 8)) return kWebp;
    if (starts("BM", 2) && b.size() >= 26) return kBmp;
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return kTiff;
    return kNotAnImage;
}

const char* NameOf(Format f) {
    static const char* const names[] = {"", "PNG", "JPEG", "GIF", "WebP", "BMP", "TIFF"};
    return names[f];
}

void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool StartVips() {
    static bool started = [] {
        // libvips looks for its modules under VIPSHOME; one set by the user is kept
        if (!std::getenv("VIPSHOME")) g_setenv("VIPSHOME", "/nonexistent/pixmonger", false);
        if (VIPS_INIT("pixmonger-convert")) return false;
        // a decoder's complaints come back as the error of the file, on one line
        g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), Quiet,
                          nullptr);
        vips_cache_set_max(0);   // nothing kept from one file of a batch to the next
        // One thread: with more, a decoder's error in a worker thread may not fail the
        // evaluation (a truncated JPEG came back grey below the cut, with its error left
        // only in the error buffer); the pictures here are small, and a JPEG decodes
        // in one thread anyway.
        vips_concurrency_set(1);
        return true;
    }();
    return started;
}

// ImageMagick's module of libvips, for BMP; false when it is not there.
bool HaveMagick() {
    static bool loaded = [] {
        if (vips_type_find("VipsOperation", "magickload_buffer")) return true;
        char* path = g_strdup_printf("%s/vips-modules-%d.%d/vips-magick.so", VIPS_LIBDIR,
                                     VIPS_MAJOR_VERSION, VIPS_MINOR_VERSION);
        GModule* module = g_module_open(path, G_MODULE_BIND_LAZY);
        g_free(path);
        if (module) g_module_make_resident(module);
        return vips_type_find("VipsOperation", "magickload_buffer") != 0;
    }();
    return loaded;
}

// The image from its header; pixels are decoded when they are asked for.
VipsImage* Open(const std::string& b, Format f, int shrink) {
    void* data = const_cast<char*>(b.data());
    size_t n = b.size();
    VipsImage* out = nullptr;
    int failed = 1;
    const VipsFailOn strict = VIPS_FAIL_ON_ERROR;
    const VipsAccess access = VIPS_ACCESS_SEQUENTIAL;
    switch (f) {
    case kPng: failed = vips_pngload_buffer(data, n, &out, "fail_on", strict, "access", access, nullptr); break;
    case kJpeg:
        failed = vips_jpegload_buffer(data, n, &out, "fail_on", strict, "access", access,
                                      "shrink", shrink, nullptr);
        break;
    case kGif: failed = vips_gifload_buffer(data, n, &out, "fail_on", strict, "access", access, nullptr); break;
    case kWebp: failed = vips_webpload_buffer(data, n, &out, "fail_on", strict, "access", access, nullptr); break;
    case kTiff: failed = vips_tiffload_buffer(data, n, &out, "fail_on", strict, "access", access, nullptr); break;
    case kBmp: failed = vips_magickload_buffer(data, n, &out, "fail_on", strict, "access", access, nullptr); break;
    default: break;
    }
    return failed ? nullptr : out;
}

// The colours of an image with a colour profile (a phone's Display P3, Adobe RGB) in
// sRGB; null when the profile can not be used.
VipsImage* ThroughProfile(VipsImage* in) {
    if (!vips_image_get_typeof(in, VIPS_META_ICC_NAME)) return nullptr;
    VipsImage* t = nullptr;
    if (vips_icc_transform(in, &t, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_RELATIVE,
                           "depth", 8, nullptr) == 0)
        return t;
    vips_error_clear();
    return nullptr;
}

// The image upright, as sRGB bytes with alpha last when it has one; its colour profile
// followed when asked (for an image resized: a photo), never for one converted pixel
// for pixel, whose EGA colours must stay exact.
VipsImage* AsSrgb(VipsImage* in, bool profile) {
    Image upright, srgb, bands;
    VipsImage* t = nullptr;
    if (vips_autorot(in, &t, nullptr)) return nullptr;
    upright.reset(t);
    if (profile && (t = ThroughProfile(upright.get()))) srgb.reset(t);
    else if (vips_colourspace(upright.get(), &t, VIPS_INTERPRETATION_sRGB, nullptr)) return nullptr;
    else srgb.reset(t);
    int keep = vips_image_hasalpha(srgb.get()) ? 4 : 3;
    if (srgb->Bands > keep) {
        if (vips_extract_band(srgb.get(), &t, 0, "n", keep, nullptr)) return nullptr;
    } else if (vips_copy(srgb.get(), &t, nullptr)) return nullptr;
    bands.reset(t);
    if (bands->Bands < 3) return nullptr;
    if (bands->BandFmt == VIPS_FORMAT_UCHAR) return bands.release();
    if (vips_cast_uchar(bands.get(), &t, nullptr)) return nullptr;
    return t;
}

// The JPEG shrink (1, 2, 4 or 8) that still leaves twice the pixels asked for.
int ShrinkOnLoad(int width, int height, int wantWidth, int wantHeight) {
    int shrink = 8;
    while (shrink > 1 && (width / shrink < 2 * wantWidth || height / shrink < 2 * wantHeight))
        shrink /= 2;
    return shrink;
}

}  // namespace

std::string VipsReason() {
    std::string text = vips_error_buffer();
    vips_error_clear();
    size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    size_t colon = text.find(": ");
    if (colon != std::string::npos && colon < 40) text.erase(0, colon + 2);
    return text.empty() ? "no reason given" : text;
}

bool ReadImage(const std::string& bytes, FileKind from, FileKind to,
               const ConvertOptions& options, RgbImage& out, std::string& error) {
    // libvips' start on every file (its operations' objects and arguments) costs far
    // more than decoding a small PNG, and a PNG at its own size needs none of its work
    if (!options.Resized() && FormatOf(bytes) == kPng)
        return ReadPngPixels(bytes, options.background, out, error);
    return ReadImageWithVips(bytes, from, to, options, out, error);
}

bool ReadImageWithVips(const std::string& bytes, FileKind from, FileKind to,
                       const ConvertOptions& options, RgbImage& out, std::string& error) {
    Format format = FormatOf(bytes);
    if (format == kNotAnImage) {
        error = from == kKindPng ? "not a PNG file"
                                 : "not an image this converter reads (PNG, JPEG, GIF, WebP, BMP, TIFF)";
        return false;
    }
    std::string damaged = std::string("damaged ") + NameOf(format) + " file (";
    if (!StartVips()) {
        error = "the image library could not be started (" + VipsReason() + ")";
        return false;
    }
    if (format == kBmp && !HaveMagick()) {
        error = "BMP can not be read here (libvips' ImageMagick module is missing)";
        return false;
    }
    Image image(Open(bytes, format, 1));
    if (!image) {
        error = damaged + VipsReason() + ")";
        return false;
    }
    long width = image->Xsize, height = image->Ysize;
    if (width * height > kMostPixels) {
        error = std::string(NameOf(format)) + " too large (" + std::to_string(width) + " x " +
                std::to_string(height) + " pixels, more than " + std::to_string(kMostPixels) + ")";
        return false;
    }
    if (format == kPng && !PngIndicesInPalette(bytes, error)) return false;
    Image srgb(AsSrgb(image.get(), options.Resized()));
    if (!srgb) {
        error = damaged + VipsReason() + ")";
        return false;
    }
    if (!options.Resized())
        return ComposeImage(srgb.get(), options.background, out, error) ||
               (error = damaged + error + ")", false);
    int w, h;
    if (!SizeFor(srgb->Xsize, srgb->Ysize, to, options, w, h, error)) return false;
    if (format == kJpeg) {
        int shrink = ShrinkOnLoad(srgb->Xsize, srgb->Ysize, w, h);
        if (shrink > 1) {
            srgb.reset();
            image.reset(Open(bytes, format, shrink));
            if (image) srgb.reset(AsSrgb(image.get(), true));
            if (!srgb) {
                error = damaged + VipsReason() + ")";
                return false;
            }
        }
    }
    return ResampleImage(srgb.get(), w, h, options.background, out, error) ||
           (error = damaged + error + ")", false);
}
