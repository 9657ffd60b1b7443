// PNG in and out with libpng: any PNG decoded to RGB (alpha over black), pictures
// written as 8-bit paletted images of the 16 EGA colours, built in memory.
#include <png.h>
#include <csetjmp>
#include "frontends/convert/convert.h"
#include "platform/machine.h"

namespace {

constexpr long kMostPixels = 1L << 24;   // larger images are refused before decoding

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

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
