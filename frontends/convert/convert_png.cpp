// PNG in and out with libpng: any PNG decoded to RGB (alpha over black, or over the
// background colour as the converter reads it at its own size), the indices of a
// paletted PNG checked against its palette, pictures written as 8-bit paletted images
// of the 16 EGA colours, built in memory.
#include <png.h>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_image.h"
#include "platform/machine.h"

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

struct Reader {
    const std::string& bytes;
    size_t at = 0;
};

void ReadFromString(png_structp png, png_bytep data, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->bytes.size() - r->at < length) png_error(png, "the file ends early");
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
}

void FailWith(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void Quiet(png_structp, png_const_charp) {}

std::string BeyondPalette(int index, int colours) {
    return "damaged PNG file (a pixel's palette index " + std::to_string(index) +
           " is beyond its palette of " + std::to_string(colours) + " colours)";
}

// What libpng decodes a PNG to for the converter, read by ReadPng.
struct Decoded {
    png_uint_32 width = 0, height = 0;
    int bands = 0;                  // 1 for palette indices, else 3 or 4 (alpha last)
    std::vector<png_byte> pixels;   // rows of width x bands bytes
    std::vector<png_bytep> rows;    // into pixels (kept here, not beside the setjmp)
    png_color palette[256] = {};
    png_byte alpha[256] = {};       // of each palette entry
    int colours = 0;
};

// Decodes to bytes: palette indices one a byte, grey made RGB, a tRNS colour made an
// alpha band, 16 bits cut to their high byte (as libvips takes them to 8 bits),
// interlaced rows put together; false with the reason (too large: refused from the
// header). With palettesOnly an image of another colour type is left undecoded (bands
// 0), read no further than its header.
bool ReadPng(const std::string& bytes, Decoded& d, std::string& error,
             bool palettesOnly = false) {
    std::string reason;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, FailWith, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory for the PNG";
        return false;
    }
    Reader reader{bytes};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "damaged PNG file (" + reason + ")";
        return false;
    }
    png_set_read_fn(png, &reader, ReadFromString);
    png_set_user_limits(png, 10000000, 10000000);   // as wide and as high as libvips takes
    png_read_info(png, info);
    d.width = png_get_image_width(png, info), d.height = png_get_image_height(png, info);
    if (long(d.width) * long(d.height) > kMostPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "PNG too large (" + std::to_string(d.width) + " x " + std::to_string(d.height) +
                " pixels, more than " + std::to_string(kMostPixels) + ")";
        return false;
    }
    int type = png_get_color_type(png, info);
    if (palettesOnly && type != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    bool clear = png_get_valid(png, info, PNG_INFO_tRNS);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        png_bytep alpha = nullptr;
        int entries = 0, alphas = 0;
        d.colours = png_get_PLTE(png, info, &palette, &entries) ? entries : 0;
        if (d.colours) std::copy(palette, palette + d.colours, d.palette);
        std::fill(d.alpha, d.alpha + 256, png_byte(255));
        if (clear && png_get_tRNS(png, info, &alpha, &alphas, nullptr) && alpha)
            std::copy(alpha, alpha + std::min(alphas, 256), d.alpha);
        png_set_packing(png);
    } else {
        png_set_strip_16(png);
        png_set_expand_gray_1_2_4_to_8(png);
        if (clear) png_set_tRNS_to_alpha(png);
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    d.bands = png_get_channels(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    d.pixels.resize(rowBytes * d.height);
    d.rows.resize(d.height);
    for (png_uint_32 y = 0; y < d.height; y++) d.rows[y] = d.pixels.data() + y * rowBytes;
    // the data's last checksum is read with its last row; what follows it is left unread,
    // as libvips leaves it: a file cut after its pixels still gives them all
    png_read_image(png, d.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// False with the reason when a decoded palette image uses an index beyond its palette.
bool IndicesInPalette(const Decoded& d, std::string& error) {
    int beyond = d.pixels.empty() ? 0 : *std::max_element(d.pixels.begin(), d.pixels.end());
    if (beyond < d.colours) return true;
    error = BeyondPalette(beyond, d.colours);
    return false;
}

}  // namespace

bool ReadPngPixels(const std::string& bytes, int background, RgbImage& out, std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) {
        error = "not a PNG file";
        return false;
    }
    Decoded d;
    if (!ReadPng(bytes, d, error)) return false;
    if (d.bands != 1) {
        ComposePixels(d.pixels.data(), d.bands, int(d.width), int(d.height), background, out);
        return true;
    }
    // a palette: its indices checked, then made RGB, or RGBA when it has a tRNS
    if (!IndicesInPalette(d, error)) return false;
    bool clear = std::any_of(d.alpha, d.alpha + d.colours, [](png_byte a) { return a != 255; });
    int bands = clear ? 4 : 3;
    std::vector<uint8_t> expanded(d.pixels.size() * bands);
    uint8_t* q = expanded.data();
    for (png_byte index : d.pixels) {
        const png_color& c = d.palette[index];
        *q++ = c.red, *q++ = c.green, *q++ = c.blue;
        if (clear) *q++ = d.alpha[index];
    }
    ComposePixels(expanded.data(), bands, int(d.width), int(d.height), background, out);
    return true;
}

bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgb,
               std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) {
        error = "not a PNG file";
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("damaged PNG file (") + image.message + ")";
        return false;
    }
    if (long(image.width) * long(image.height) > kMostPixels) {
        png_image_free(&image);
        error = "PNG too large (" + std::to_string(image.width) + " x " +
                std::to_string(image.height) + ")";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    width = int(image.width);
    height = int(image.height);
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    png_color black = {0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        error = std::string("damaged PNG file (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

bool PngIndicesInPalette(const std::string& bytes, std::string& error) {
    Decoded d;
    if (!ReadPng(bytes, d, error, true)) return false;
    return d.bands != 1 || IndicesInPalette(d, error);
}

bool EncodePng(const Picture& picture, std::string& bytes, std::string& error) {
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory for the PNG";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "the PNG could not be made";
        return false;
    }
    png_set_write_fn(png, &bytes, AppendToString, NoFlush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int c = 0; c < 16; c++)
        palette[c] = {png_byte(kEgaPalette[c] >> 16), png_byte(kEgaPalette[c] >> 8 & 255),
                      png_byte(kEgaPalette[c] & 255)};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; y++)
        png_write_row(png, picture.pixels.data() + size_t(y) * picture.width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
