// The converter's image reading called directly: every kind it reads, transparency over
// the background, bad images refused from their header or their data, the sizes asked
// for, and the cell quantiser's promise that a cell shows what it was given.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <vips/vips.h>
#include <random>
#include <set>
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_image.h"
#include "platform/machine.h"
#include "tests/convert_support.h"

namespace {

// A picture of EGA colours in blocks of 4 x 4, so that a lossy format keeps them near.
Picture Blocks(int width, int height, unsigned seed) {
    // A fixed seed gives the same picture on every run, as the standard lays down the sequence of
    // mt19937.
    std::mt19937 random(seed);
    // Sizes that are no multiple of 4 are rounded up to whole blocks: 33 x 21 needs 9 x 6 colours,
    // and the last column and row of blocks are cut off by the pixel loops.
    std::vector<uint8_t> colour(size_t((width + 3) / 4) * ((height + 3) / 4));
    for (uint8_t& c : colour) c = uint8_t(random() % 16);
    Picture p;
    p.width = width, p.height = height;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) p.pixels.push_back(colour[size_t(y / 4) * ((width + 3) / 4) + x / 4]);
    return p;
}

// The picture saved by libvips in one of the formats, in memory.
std::string Saved(const Picture& p, const std::string& format) {
    EXPECT_EQ(VIPS_INIT("pixmonger-tests"), 0);
    std::vector<uint8_t> rgb = RgbOf(p);
    // The copying call gives the image its own pixels, so it does not depend on how long the
    // vector lives.
    VipsImage* image = vips_image_new_from_memory_copy(rgb.data(), rgb.size(), p.width, p.height,
                                                       3, VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    size_t size = 0;
    if (format == "png16" || format == "tiff16") {   // 16 bits a sample
        VipsImage *wide = nullptr, *tagged = nullptr;
        // 257 spreads 8 bits over the whole 16-bit range: 255 becomes 65535 and 0xAA becomes
        // 0xAAAA, so a reader that goes back to 8 bits gets the exact EGA value.
        EXPECT_EQ(vips_linear1(image, &wide, 257, 0, "uchar", FALSE, nullptr), 0);
        EXPECT_EQ(vips_cast_ushort(wide, &tagged, nullptr), 0);
        // An operation's result holds its own reference to its input, so both earlier images can
        // be released here; the one left in image is released after saving.
        g_object_unref(image), g_object_unref(wide);
        image = tagged;
        // The cast changes the sample format but not what the image says its samples mean. Without
        // this the savers could take it for 8-bit sRGB, and the 16-bit cases would test nothing
        // new.
        image->Type = VIPS_INTERPRETATION_RGB16;
    }
    // WebP has to be asked for lossless, or the exact comparison of its pixels would fail. The
    // test for "tiff" looks at the start of the name only, so tiff16 uses the same saver, while
    // png and png16 both fall to the last branch.
    int failed = format == "gif"    ? vips_gifsave_buffer(image, &buffer, &size, nullptr)
                 : format == "webp" ? vips_webpsave_buffer(image, &buffer, &size, "lossless", TRUE, nullptr)
                 : format.rfind("tiff", 0) == 0 ? vips_tiffsave_buffer(image, &buffer, &size, nullptr)
                 : format == "bmp"  ? vips_magicksave_buffer(image, &buffer, &size, "format", "bmp", nullptr)
                 : format == "jpeg" ? vips_jpegsave_buffer(image, &buffer, &size, "Q", 95, nullptr)
                                    : vips_pngsave_buffer(image, &buffer, &size, nullptr);
    g_object_unref(image);
    EXPECT_EQ(failed, 0) << format;
    // The bytes are copied by length because image data holds zero bytes; the buffer libvips
    // allocated must then be given back with g_free.
    std::string bytes(static_cast<char*>(buffer), size);
    g_free(buffer);
    return bytes;
}

// Reads the bytes and maps them to the nearest EGA colours without dithering, so a pixel that was
// an EGA colour comes back as the same index. When reading fails the picture stays empty, so
// callers check error before they look at pixels. Through image a caller also gets the RGB values
// from before the mapping.
Picture Read(const std::string& bytes, FileKind to, const ConvertOptions& o, std::string& error,
             RgbImage* image = nullptr) {
    RgbImage rgb;
    Picture p;
    if (ReadImage(bytes, kKindImage, to, o, rgb, error)) MapToEga(rgb.width, rgb.height, rgb.rgb, kDitherNone, p);
    if (image) *image = rgb;
    return p;
}

TEST(ConvertImage, EveryFormatIsReadAndLosslessOnesExactly) {
    Picture p = Blocks(24, 16, 2);
    for (const char* format : {"png", "png16", "gif", "webp", "tiff", "tiff16", "bmp", "jpeg"}) {
        std::string error;
        Picture back = Read(Saved(p, format), kKindPng, ConvertOptions(), error);
        ASSERT_EQ(error, "") << format;
        EXPECT_EQ(back.width, 24) << format;
        EXPECT_EQ(back.height, 16) << format;
        if (std::string(format) != "jpeg") {
            EXPECT_EQ(back.pixels, p.pixels) << format;
            continue;
        }
        int same = 0;   // JPEG is lossy: the blocks' colours still come out nearest
        for (size_t i = 0; i < p.pixels.size(); i++) same += back.pixels[i] == p.pixels[i];
        // 24 x 16 is 384 pixels, so at least 346 of them must come back with the same colour.
        EXPECT_GT(same, int(p.pixels.size()) * 9 / 10);
    }
}

TEST(ConvertImage, AnAnimatedGifGivesItsFirstFrame) {
    Picture first = Blocks(8, 8, 5), second = Blocks(8, 8, 6), both = first;
    both.height = 16;
    both.pixels.insert(both.pixels.end(), second.pixels.begin(), second.pixels.end());
    // If both frames were alike, the last check would pass whichever frame had been read.
    ASSERT_NE(first.pixels, second.pixels);
    std::vector<uint8_t> rgb = RgbOf(both);
    VipsImage* frames = vips_image_new_from_memory_copy(rgb.data(), rgb.size(), 8, 16, 3,
                                                        VIPS_FORMAT_UCHAR);
    // The frames lie one above the other in a single strip, and this field tells the GIF saver
    // where to cut: 16 rows at 8 a page are two frames.
    vips_image_set_int(frames, "page-height", 8);
    void* buffer = nullptr;
    size_t size = 0;
    ASSERT_EQ(vips_gifsave_buffer(frames, &buffer, &size, nullptr), 0);
    g_object_unref(frames);
    std::string gif(static_cast<char*>(buffer), size), error;
    g_free(buffer);
    Picture back = Read(gif, kKindImage, ConvertOptions(), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.height, 8);
    EXPECT_EQ(back.pixels, first.pixels);
}

TEST(ConvertImage, APhotoTakenSidewaysComesUpright) {
    // EXIF orientation 6: the stored picture is shown turned a quarter clockwise
    Picture stored = Blocks(24, 16, 7);
    std::vector<uint8_t> rgb = RgbOf(stored);
    VipsImage* image = vips_image_new_from_memory_copy(rgb.data(), rgb.size(), 24, 16, 3,
                                                       VIPS_FORMAT_UCHAR);
    // The JPEG saver writes this field into the file's EXIF data; the pixels themselves are stored
    // unturned.
    vips_image_set_int(image, "orientation", 6);
    void* buffer = nullptr;
    size_t size = 0;
    ASSERT_EQ(vips_jpegsave_buffer(image, &buffer, &size, "Q", 95, nullptr), 0);
    g_object_unref(image);
    std::string jpeg(static_cast<char*>(buffer), size), error;
    g_free(buffer);
    Picture shown = Read(jpeg, kKindImage, ConvertOptions(), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(shown.width, 16);
    ASSERT_EQ(shown.height, 24);
    int same = 0;
    // A quarter turn clockwise puts the stored left column on top, read from its bottom upwards:
    // shown 0,0 is stored 0,15 and shown 15,0 is stored 0,0.
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 16; x++) same += shown.At(x, y) == stored.At(y, 15 - x);
    EXPECT_GT(same, 16 * 24 * 9 / 10);
}

TEST(ConvertImage, APhotosColourProfileIsFollowedWhenItIsResized) {
    // a photo in Display P3 (its profile embedded) against the same photo in sRGB
    std::string source = std::string(SOURCE_DIR) + "/tests/fixtures/look/chelsea.jpg";
    VipsImage* srgb = vips_image_new_from_file(source.c_str(), nullptr);
    ASSERT_NE(srgb, nullptr);
    VipsImage* p3 = nullptr;
    // The transform keeps the colours and changes the numbers that express them, so the two JPEG
    // files look alike only to a reader that follows the profile.
    ASSERT_EQ(vips_icc_transform(srgb, &p3, "p3", "input_profile", "srgb", nullptr), 0);
    auto jpeg = [](VipsImage* image) {
        void* buffer = nullptr;
        size_t size = 0;
        EXPECT_EQ(vips_jpegsave_buffer(image, &buffer, &size, "Q", 95, nullptr), 0);
        std::string bytes(static_cast<char*>(buffer), size);
        g_free(buffer);
        return bytes;
    };
    std::string plain = jpeg(srgb), wide = jpeg(p3);
    g_object_unref(srgb), g_object_unref(p3);
    // Gives the mean difference of a sample, in levels of 0 to 255, between the two files read
    // with the same options. The loop stops at the shorter of the two, so a mismatch in size is
    // reported without reading past an end.
    auto difference = [&](const ConvertOptions& o) {
        RgbImage a, b;
        std::string error;
        EXPECT_TRUE(ReadImage(plain, kKindImage, kKindPng, o, a, error)) << error;
        EXPECT_TRUE(ReadImage(wide, kKindImage, kKindPng, o, b, error)) << error;
        EXPECT_EQ(a.rgb.size(), b.rgb.size());
        double sum = 0;
        for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); i++) sum += std::abs(a.rgb[i] - b.rgb[i]);
        return sum / double(a.rgb.size());
    };
    ConvertOptions resized;
    resized.width = 100;
    // The two limits belong together: the second shows that the files' own bytes do differ,
    // without which the first would pass even if the profile were ignored.
    EXPECT_LT(difference(resized), 2.0) << "the profile followed";
    EXPECT_GT(difference(ConvertOptions()), 3.0) << "pixel for pixel: the bytes as they are";
}

// A PNG of RGBA pixels written by libpng.
std::string RgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width), image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This is a macro that takes the image itself, not its address. It only works out the size, so
    // the buffer can be made before the real write.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    // The write sets size to the number of bytes it produced, and anything beyond that is cut off.
    bytes.resize(size);
    return bytes;
}

TEST(ConvertImage, TransparentPixelsAreComposedOverTheBackground) {
    // opaque red, clear green, half-clear white, opaque light grey
    std::string png = RgbaPng(4, 1, {0xAA, 0, 0, 255, 0, 0xAA, 0, 0, 255, 255, 255, 128,
                                     0xAA, 0xAA, 0xAA, 255});
    // The second background is not black, so a clear pixel that merely turned black would be
    // caught. The clear pixel carries green, which would show as colour 2 if its alpha were
    // ignored.
    for (int background : {0, 9}) {
        ConvertOptions o;
        o.background = background;
        std::string error;
        RgbImage image;
        Picture p = Read(png, kKindPng, o, error, &image);
        ASSERT_EQ(error, "");
        EXPECT_EQ(image.seeThrough, 2);
        EXPECT_EQ(p.pixels[0], 4);
        EXPECT_EQ(p.pixels[1], background) << "a clear pixel is the background";
        EXPECT_EQ(p.pixels[3], 7);
        // white half over black is half the light: sRGB 188
        if (background == 0) {
            // Index 6 is the red sample of the third pixel. Alpha 128 mixes light, not bytes:
            // 0.502 of full light is 188 in sRGB, whereas mixing the bytes would give 128.
            EXPECT_NEAR(image.rgb[6], 188, 1);
        }
    }
}

// A paletted PNG whose pixels use the indices given, with a palette of `colours`.
std::string PalettedPng(const std::vector<uint8_t>& indices, int colours) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes,
                     [](png_structp s, png_bytep d, png_size_t n) {
                         static_cast<std::string*>(png_get_io_ptr(s))->append(reinterpret_cast<char*>(d), n);
                     },
                     nullptr);
    // The writer's own check is turned off because callers pass an index beyond the palette on
    // purpose, to get a damaged file.
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, png_uint_32(indices.size()), 1, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Palette entries hold red in the high byte, then green, then blue. Colours are taken from the
    // start of the EGA table, so index c in the file is EGA colour c.
    for (int c = 0; c < colours; c++)
        palette.push_back({png_byte(kEgaPalette[c] >> 16), png_byte(kEgaPalette[c] >> 8),
                           png_byte(kEgaPalette[c])});
    png_set_PLTE(png, info, palette.data(), colours);
    png_write_info(png, info);
    png_write_row(png, indices.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TEST(ConvertImage, BadImagesAreRefusedWithOneLine) {
    std::string jpeg = Saved(Blocks(64, 64, 3), "jpeg"), png = Saved(Blocks(8, 8, 4), "png");
    // a PNG that declares 100,000 x 100,000 pixels: its header with a right checksum
    std::string bomb = png.substr(0, 33);
    // Width is at 16 and height at 20, both big-endian; 0x000186A0 is 100000. The length is given
    // because the value starts with a zero byte, which would end a plain string.
    for (int at : {16, 20}) bomb.replace(size_t(at), 4, std::string("\x00\x01\x86\xA0", 4));
    // The checksum covers the chunk's type and data, 17 bytes from 12, and is stored high byte
    // first at 29. With a wrong one the file could be refused as damaged before its size is
    // judged.
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bomb.data() + 12), 17));
    for (int k = 0; k < 4; k++) bomb[size_t(29 + k)] = char(crc >> (24 - 8 * k));
    bomb += png.substr(33);
    // a JPEG whose frame header says 60000 x 60000
    std::string liar = jpeg;
    // FF C0 starts a baseline frame header: after the marker come two bytes of length and one of
    // precision, so height and width lie 5 bytes on. 0xEA60 is 60000.
    size_t frame = liar.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    liar.replace(frame + 5, 4, std::string("\xEA\x60\xEA\x60", 4));
    struct Case { const char* what; std::string bytes; const char* error; };
    Case cases[] = {
        {"a truncated JPEG", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG file ("},
        {"a JPEG cut after its header", jpeg.substr(0, 700), "damaged JPEG file ("},
        {"a decompression bomb", bomb, "PNG too large (100000 x 100000 pixels, more than 50000000)"},
        {"a lying JPEG header", liar, "JPEG too large (60000 x 60000 pixels"},
        {"a palette index beyond the palette", PalettedPng({0, 1, 7, 2}, 4),
         "damaged PNG file (a pixel's palette index 7 is beyond its palette of 4 colours)"},
        {"words", "no picture here", "not an image this converter reads"},
        {"a GIF header alone", "GIF89a\x10\x00\x10\x00", "damaged GIF file ("},
    };
    for (const Case& c : cases) {
        std::string error;
        RgbImage image;
        EXPECT_FALSE(ReadImage(c.bytes, kKindImage, kKindAnsi, ConvertOptions(), image, error)) << c.what;
        // Only the start of the message is compared, so the expected texts that end in an open
        // bracket leave the detail after it free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    RgbImage image;
    // The same kind of file with every index inside its palette must be read, which shows that the
    // refusals come from the index 7 alone.
    EXPECT_TRUE(ReadImage(PalettedPng({0, 1, 3, 2}, 4), kKindPng, kKindAnsi, ConvertOptions(),
                          image, error)) << error;
    // resized, the image goes through libvips, which shows such a pixel black: refused too
    ConvertOptions resized;
    resized.width = 2;
    EXPECT_FALSE(ReadImage(PalettedPng({0, 1, 7, 2}, 4), kKindPng, kKindAnsi, resized, image,
                           error));
    EXPECT_EQ(error, "damaged PNG file (a pixel's palette index 7 is beyond its palette of 4 colours)");
    EXPECT_TRUE(ReadImage(PalettedPng({0, 1, 3, 2}, 4), kKindPng, kKindAnsi, resized, image,
                          error)) << error;
}

TEST(ConvertImage, SizesKeepTheAspectInEachOutputsPixels) {
    struct Case {
        int width, height;   // the image
        FileKind to;
        int w, h, fitW, fitH;   // the options
        int outW, outH;         // in pixels; 0 when refused
        const char* error;
    };
    // A zero option means that it was not given. Page pixels are not square: 320 x 350 fills a 4:3
    // screen, so a square image 350 high is 240 wide. The last case multiplies to 270,000,000,000
    // pixels, beyond 32 bits, and must still be refused with the right numbers.
    Case cases[] = {
        {200, 100, kKindAnsi, 79, 0, 0, 0, 79, 40, ""},        // 39.5 rows rounded
        {200, 101, kKindAnsi, 79, 0, 0, 0, 79, 40, ""},        // 39.9: the last line half open
        {100, 200, kKindAnsi, 0, 30, 0, 0, 30, 60, ""},        // 30 lines are 60 rows
        {200, 100, kKindAnsi, 0, 0, 79, 10, 40, 20, ""},       // the box's height decides
        {200, 100, kKindAnsi, 0, 0, 60, 100, 60, 30, ""},      // its width decides
        {320, 240, kKindBitmap, 320, 0, 0, 0, 320, 350, ""},   // 4:3 fills the page
        {400, 400, kKindBitplane, 0, 0, 320, 350, 240, 350, ""},
        {200, 100, kKindPng, 100, 0, 0, 0, 100, 50, ""},
        {200, 100, kKindPng, 0, 7, 0, 0, 14, 7, ""},
        {200, 100, kKindAnsi, 80, 0, 0, 0, 0, 0, "--width 80 is more than an ANSI picture can hold (79 columns)"},
        {200, 100, kKindAnsi, 0, 176, 0, 0, 0, 0, "--height 176 is more than an ANSI picture can hold (175 lines)"},
        {200, 100, kKindBitmap, 0, 0, 321, 10, 0, 0, "--fit 321 is more than a picture file can hold (320 pixels)"},
        {1, 30000, kKindPng, 3000, 0, 0, 0, 0, 0, "the size asked for (3000 x 90000000) is more than 50000000 pixels"},
    };
    for (const Case& c : cases) {
        ConvertOptions o;
        o.width = c.w, o.height = c.h, o.fitWidth = c.fitW, o.fitHeight = c.fitH;
        int w = 0, h = 0;
        std::string error;
        bool ok = SizeFor(c.width, c.height, c.to, o, w, h, error);
        // A refused case has 0 as its expected width, so this one comparison covers both outcomes.
        EXPECT_EQ(ok, c.outW > 0) << c.width << "x" << c.height << ": " << error;
        EXPECT_EQ(error, c.error);
        if (!ok) continue;
        EXPECT_EQ(w, c.outW) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.outH) << c.width << "x" << c.height;
    }
}

TEST(ConvertImage, ResizingAFlatImageKeepsItsColourExactly) {
    Picture flat;
    flat.width = 90, flat.height = 60;
    flat.pixels.assign(90 * 60, 13);
    ConvertOptions o;
    // 31 columns of a 90 x 60 image are 20.67 rows, rounded to 21, so 651 pixels must all be
    // colour 13.
    o.width = 31;
    std::string error;
    Picture p = Read(Saved(flat, "png"), kKindPng, o, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(p.width, 31);
    EXPECT_EQ(p.height, 21);
    EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), 13), 31 * 21);
}

// Cells of colours that are not EGA colours, in every way of dithering: what the ANSI
// file shows is the picture itself (no second bright colour dropped to its dark twin
// by the writer), and the EGA pixels among them keep their colours.
TEST(ConvertCells, EveryCellShowsItsPairAndEgaPixelsStay) {
    std::mt19937 random(11);
    // The odd height leaves the last line with a top row only, so the missing lower half is tested
    // too.
    const int w = 40, h = 31;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (uint8_t& v : rgb) v = uint8_t(random());
    // every fifth pixel of the top rows an EGA colour (a cell of two is left to the writer)
    auto ega = [&](int i) { return i % 5 == 0 && i / w % 2 == 0; };
    for (int i = 0; i < w * h; i++) {
        if (!ega(i)) continue;
        int c = int(random() % 16);
        for (int k = 0; k < 3; k++) rgb[3 * size_t(i) + k] = uint8_t(kEgaPalette[c] >> (16 - 8 * k));
    }
    for (Dither dither : {kDitherNone, kDitherOrdered, kDitherDiffusion})
        for (bool ice : {false, true}) {
            Picture p;
            EXPECT_GT(MapCellsToEga(w, h, rgb, dither, ice, p), 0);
            ConvertOptions o;
            // The quantiser, the writer and ShowLine must be given the same setting, or the cells
            // would be read by other rules than they were made for.
            o.ice = ice;
            std::vector<std::string> lines = AnsiLines(AnsiFileOf(p, o));
            ASSERT_EQ(lines.size(), size_t((h + 1) / 2));
            int wrong = 0, moved = 0;
            for (int line = 0; line < int(lines.size()); line++) {
                std::vector<ShownCell> cells = ShowLine(lines[size_t(line)], ice);
                for (int x = 0; x < w; x++) {
                    // Below the last row of an odd height the file must show black.
                    int bottom = 2 * line + 1 < h ? p.At(x, 2 * line + 1) : 0;
                    wrong += cells[size_t(x)].top != p.At(x, 2 * line) || cells[size_t(x)].bottom != bottom;
                }
            }
            // The pixels that started as EGA colours are compared with the input sample by sample,
            // after every way of dithering.
            for (int i = 0; i < w * h; i++) {
                if (!ega(i)) continue;
                uint8_t c = p.pixels[size_t(i)];
                for (int k = 0; k < 3; k++) moved += rgb[3 * size_t(i) + k] != uint8_t(kEgaPalette[c] >> (16 - 8 * k));
            }
            EXPECT_EQ(wrong, 0) << dither << " " << ice;
            EXPECT_EQ(moved, 0) << dither << " " << ice;
        }
}

TEST(ConvertCells, AnEgaPictureMapsAsThePixelMappingDoes) {
    Picture p = Blocks(33, 21, 8), cells;
    // The result counts the pixels that were no EGA colours. With none there is no error to
    // spread, so even diffusion must leave the picture alone.
    EXPECT_EQ(MapCellsToEga(33, 21, RgbOf(p), kDitherDiffusion, false, cells), 0);
    EXPECT_EQ(cells.pixels, p.pixels) << "two bright colours in a cell are left to the writer";
}

TEST(ConvertDither, OrderedRepeatsEveryEightPixelsAndDiffusionHasNoFringe) {
    const int w = 48, h = 48;
    std::vector<uint8_t> field;
    for (int i = 0; i < w * h; i++) field.insert(field.end(), {0x30, 0x90, 0x50});
    Picture ordered, diffused;
    MapToEga(w, h, field, kDitherOrdered, ordered);
    int breaks = 0;
    // Each pixel is compared with the one 8 to the right and the one 8 below; the loops stop 8
    // short so that both lie inside the picture.
    for (int y = 0; y + 8 < h; y++)
        for (int x = 0; x + 8 < w; x++) breaks += ordered.At(x, y) != ordered.At(x + 8, y) ||
                                                  ordered.At(x, y) != ordered.At(x, y + 8);
    EXPECT_EQ(breaks, 0);
    // A field mapped to one flat colour would also repeat without a break, so at least two colours
    // are required.
    EXPECT_GT(std::set<uint8_t>(ordered.pixels.begin(), ordered.pixels.end()).size(), 1u);
    // diffusion: the edges hold only colours that the middle holds too
    MapToEga(w, h, field, kDitherDiffusion, diffused);
    std::set<int> middle, edge;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool atEdge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            (atEdge ? edge : middle).insert(diffused.At(x, y));
        }
    // The check goes one way only: the middle may hold colours the edge lacks, but a colour found
    // just in the two outermost rows or columns would be a fringe.
    for (int c : edge) EXPECT_TRUE(middle.count(c)) << "colour " << c << " only at the edge";
}

}  // namespace
