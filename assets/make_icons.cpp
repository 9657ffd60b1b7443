// The icon generator: scales the text pixel map of the icon by whole factors into
// RGBA PNG files laid out as an icon theme's folders (SIZExSIZE/apps/NAME.png), each
// pixel of the map a square of the EGA colour, clear where the map says so.
// Usage: make_icons MAP OUTPUT_FOLDER NAME SIZE...
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "assets/pixel_map.h"
#include "platform/machine.h"

namespace {

bool WritePng(const std::string& path, const PixelMap& map, int scale) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    int size = int(map.size()) * scale;
    std::vector<png_byte> row(size_t(size) * 4);   // made before the jump point below
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            int colour = map[y / scale][x / scale];
            uint32_t rgb = colour < 0 ? 0 : kEgaPalette[colour];
            png_byte* p = &row[size_t(x) * 4];
            p[0] = png_byte(rgb >> 16), p[1] = png_byte(rgb >> 8), p[2] = png_byte(rgb);
            p[3] = colour < 0 ? 0 : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: make_icons MAP OUTPUT_FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    PixelMap map;
    if (!ReadMap(argv[1], map) || map.empty()) {
        std::fprintf(stderr, "make_icons: can not read the pixel map %s\n", argv[1]);
        return 1;
    }
    int side = int(map.size());
    for (const auto& row : map)
        if (int(row.size()) != side) {
            std::fprintf(stderr, "make_icons: %s is not square\n", argv[1]);
            return 1;
        }
    for (int i = 4; i < argc; i++) {
        int size = std::atoi(argv[i]);
        if (size < side || size % side != 0) {
            std::fprintf(stderr, "make_icons: %s is no whole multiple of %d\n", argv[i], side);
            return 1;
        }
        std::string folder = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        std::filesystem::create_directories(folder);
        std::string path = folder + "/" + argv[3] + ".png";
        if (!WritePng(path, map, size / side)) {
            std::fprintf(stderr, "make_icons: can not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
