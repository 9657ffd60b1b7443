// PNG in and out with libpng: any PNG decoded to RGB (alpha over black), the indices of
// a paletted PNG checked against its palette, pictures written as 8-bit paletted
// images of the 16 EGA colours, built in memory.
#include <png.h>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>
#include "frontends/convert/convert.h"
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

}  // namespace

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
    std::string reason;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, FailWith, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory for the PNG";
        return false;
    }
    Reader reader{bytes};
    std::vector<png_byte> row;
    volatile int beyond = -1, colours = 0;   // set between setjmp and a longjmp
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "damaged PNG file (" + reason + ")";
        return false;
    }
    png_set_read_fn(png, &reader, ReadFromString);
    png_set_user_limits(png, 1u << 20, 1u << 20);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int entries = 0;
        colours = png_get_PLTE(png, info, &palette, &entries) ? entries : 0;
        png_set_packing(png);   // one byte an index at every bit depth
        int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        row.resize(png_get_rowbytes(png, info));
        png_uint_32 height = png_get_image_height(png, info);
        for (int pass = 0; pass < passes; pass++)
            for (png_uint_32 y = 0; y < height; y++) {
                png_read_row(png, row.data(), nullptr);
                for (png_byte index : row)
                    if (index > beyond) beyond = index;
            }
        if (beyond < colours) beyond = -1;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (beyond < 0) return true;
    error = "damaged PNG file (a pixel's palette index " + std::to_string(beyond) +
            " is beyond its palette of " + std::to_string(colours) + " colours)";
    return false;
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
