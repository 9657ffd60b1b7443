// A PNG at its own size is read by libpng, at any other size by libvips: both ways must
// give every kind of PNG the same bytes and the same count of see-through pixels, and
// refuse the same damaged files with one line (a file cut after its pixels' data, its
// end chunk missing, is read whole by both).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <random>
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_image.h"

namespace {

// The type and depth go unchanged into the PNG header, so each pair must be one the PNG format
// permits. The label only serves failure messages.
struct Kind {
    const char* what;
    int type, depth;
    bool interlaced, clear;   // clear: a tRNS chunk
};

// Samples per pixel as the file stores them. A palette pixel counts as one sample, its index, and
// not as the three colours it stands for.
int Channels(int type) {
    switch (type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;   // grey, palette
    }
}

// A 13 x 9 PNG of the kind (odd sizes, so that packed rows and the interlace passes end
// mid-way) with random samples; alpha samples 0, half and full, and for 16 bits also
// values whose high byte is all that counts.
std::string PngOf(const Kind& k, unsigned seed) {
    const int width = 13, height = 9, channels = Channels(k.type);
    const bool alpha = k.type & PNG_COLOR_MASK_ALPHA;
    // The largest sample the depth can hold: 3 for 2 bits, 65535 for 16. It also serves as the bit
    // mask for random samples.
    const unsigned most = (1u << k.depth) - 1;
    // A fixed seed gives the same samples on each run, as the sequence of mt19937 is set by the
    // standard and no distribution is put in between.
    std::mt19937 random(seed);
    // Zero means no palette, and the code below tests it as a flag. A depth of 8 gives 200
    // colours, so indices run from 0 to 199; a depth of 2 gives 4.
    const int colours = k.type == PNG_COLOR_TYPE_PALETTE ? int(std::min(most + 1, 200u)) : 0;
    std::vector<std::vector<unsigned>> samples(height);
    for (auto& row : samples)
        for (int i = 0; i < width * channels; i++) {
            bool isAlpha = alpha && i % channels == channels - 1;
            unsigned v = colours ? random() % colours : random() & most;
            if (isAlpha) {
                const unsigned steps[] = {0, most / 2 + 1, most, v};
                // Only at 16 bits can the fourth step, the random value, be drawn; at 8 bits alpha
                // is 0, 128 or 255.
                v = steps[random() % (k.depth == 16 ? 4 : 3)];
            }
            row.push_back(v);
        }
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the file piece by piece, and each piece is appended to the string, which
    // therefore has to live until the last write.
    png_set_write_fn(png, &bytes,
                     [](png_structp s, png_bytep d, png_size_t n) {
                         static_cast<std::string*>(png_get_io_ptr(s))->append(reinterpret_cast<char*>(d), n);
                     },
                     nullptr);
    png_set_IHDR(png, info, width, height, k.depth, k.type,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (int c = 0; c < colours; c++) {
        palette.push_back({png_byte(random()), png_byte(random()), png_byte(random())});
        // The alphas repeat as clear, half and full, so even a short tRNS chunk holds all three.
        alphas.push_back(png_byte(c % 3 == 0 ? 0 : c % 3 == 1 ? 128 : 255));
    }
    if (colours) png_set_PLTE(png, info, palette.data(), colours);
    // At most seven entries are written, so with 200 colours the chunk is shorter than the
    // palette. By the PNG standard the colours past its end are opaque.
    if (k.clear && colours) png_set_tRNS(png, info, alphas.data(), std::min(colours, 7), nullptr);
    if (k.clear && !colours) {   // the colour of the first pixel, and so of others like it
        // Grey images are matched by the gray field and RGB ones by the other three, so both are
        // filled from the same first pixel.
        png_color_16 key = {};
        key.gray = png_uint_16(samples[0][0]);
        key.red = png_uint_16(samples[0][0]);
        key.green = png_uint_16(channels > 1 ? samples[0][1] : 0);
        key.blue = png_uint_16(channels > 2 ? samples[0][2] : 0);
        // Random 16-bit samples would hardly ever repeat the key by chance. Copying the first
        // pixel to columns 0, 3, 6, 9 and 12 of rows 1, 3, 5 and 7 makes at least 21 pixels match.
        // This has to come before the rows are packed.
        for (int y = 1; y < height; y += 2)
            for (int x = 0; x < width; x += 3)
                for (int c = 0; c < channels; c++) samples[y][size_t(x * channels + c)] = samples[0][size_t(c)];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> packed(height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; y++) {
        std::vector<png_byte>& row = packed[size_t(y)];
        // Rounded up to whole bytes: 13 pixels of 1 bit take 2 bytes. The zero fill matters, since
        // smaller samples are ORed in.
        row.assign((size_t(width) * channels * k.depth + 7) / 8, 0);
        for (size_t i = 0; i < samples[size_t(y)].size(); i++) {
            unsigned v = samples[size_t(y)][i];
            if (k.depth == 16) {
                // PNG stores 16-bit samples with the high byte first.
                row[2 * i] = png_byte(v >> 8), row[2 * i + 1] = png_byte(v);
            } else {
                size_t bit = i * size_t(k.depth);
                // The first sample sits in the highest bits. With depth 2, sample 5 starts at bit
                // 10, which is byte 1 shifted left by 8 - 2 - 2 = 4. With depth 8 the shift is 0.
                row[bit / 8] |= png_byte(v << (8 - k.depth - bit % 8));
            }
        }
        // The pointer stays good because the outer vector got its full size beforehand and each
        // row is no longer resized.
        rows.push_back(row.data());
    }
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Takes its arguments in the same order as ReadPngPixels, so that the tests can set the two side
// by side. Options other than the background keep their defaults.
bool ThroughVips(const std::string& bytes, int background, RgbImage& out, std::string& error) {
    ConvertOptions o;
    o.background = background;
    return ReadImageWithVips(bytes, kKindPng, kKindAnsi, o, out, error);
}

// Runs 22 kinds, each plain and interlaced and over two backgrounds, 88 comparisons in all.
TEST(ConvertPngRead, LibpngAndLibvipsGiveEveryKindOfPngTheSameBytes) {
    const Kind kinds[] = {
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 2", PNG_COLOR_TYPE_GRAY, 2, false, false},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4, false, false},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey 2 tRNS", PNG_COLOR_TYPE_GRAY, 2, false, true},
        {"grey 8 tRNS", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey 16 tRNS", PNG_COLOR_TYPE_GRAY, 16, false, true},
        {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey+alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"rgb 8 tRNS", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb 16 tRNS", PNG_COLOR_TYPE_RGB, 16, false, true},
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
        {"palette 2", PNG_COLOR_TYPE_PALETTE, 2, false, false},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
        {"palette 2 tRNS", PNG_COLOR_TYPE_PALETTE, 2, false, true},
        {"palette 8 tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
    };
    for (const Kind& plain : kinds)
        for (bool interlaced : {false, true})
            for (int background : {0, 12}) {
                Kind k = plain;
                k.interlaced = interlaced;
                // The seed depends on type and depth alone, so the interlaced and plain files of a
                // kind hold the same pixels, over either background.
                std::string png = PngOf(k, unsigned(k.type * 100 + k.depth)), error;
                std::string what = std::string(k.what) + (interlaced ? " interlaced" : "") +
                                   " over " + std::to_string(background);
                RgbImage direct, vips;
                // A failed read ends the test, as there would be no pixels to compare; the
                // mismatches below are only recorded and the loop goes on.
                ASSERT_TRUE(ReadPngPixels(png, background, direct, error)) << what << ": " << error;
                ASSERT_TRUE(ThroughVips(png, background, vips, error)) << what << ": " << error;
                EXPECT_EQ(direct.width, 13) << what;
                EXPECT_EQ(direct.height, 9) << what;
                EXPECT_EQ(direct.width, vips.width) << what;
                EXPECT_EQ(direct.height, vips.height) << what;
                EXPECT_EQ(direct.rgb, vips.rgb) << what;
                EXPECT_EQ(direct.seeThrough, vips.seeThrough) << what;
                // Two counts of zero would agree as well, so this makes sure that transparency was
                // really put to the test.
                if (k.clear || (k.type & PNG_COLOR_MASK_ALPHA)) {
                    EXPECT_GT(direct.seeThrough, 0) << what << ": the fixture has see-through pixels";
                }
            }
}

// The PNG with the chunk at `at` given a new body and a checksum that fits it.
std::string WithChunk(const std::string& png, size_t at, const std::string& body, const char* type) {
    // A PNG checksum covers the type and the body but not the length, so these two are joined
    // first.
    std::string chunk = std::string(type, 4) + body;
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size())));
    std::string out;
    // The length counts the body alone, high byte first: 12 bytes give 0, 0, 0, 12.
    for (uint32_t v : {uint32_t(body.size())})
        for (int k = 0; k < 4; k++) out += char(v >> (24 - 8 * k));
    out += chunk;
    for (int k = 0; k < 4; k++) out += char(crc >> (24 - 8 * k));
    // The chunk is inserted and nothing is taken out, so a caller replacing one must cut the old
    // one away first.
    return png.substr(0, at) + out + png.substr(at);
}

// Each damaged file is made from a good one by changing its bytes, then given to both readers.
TEST(ConvertPngRead, BothWaysRefuseTheSameDamagedFilesWithOneLine) {
    Kind rgb = {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false};
    Kind palette = {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false};
    std::string png = PngOf(rgb, 1), indexed = PngOf(palette, 2);
    // The search finds the type name; the chunk itself starts four bytes earlier, with its length.
    size_t idat = png.find("IDAT") - 4, iend = png.find("IEND") - 4;
    std::string badCrc = png;
    badCrc[iend - 1] ^= 1;   // the last byte of IDAT's checksum
    std::string badData = png;
    // The chunk's data starts at idat + 8, so this leaves the two bytes of the zlib header alone
    // and spoils the compressed stream behind them.
    for (size_t i = idat + 10; i < idat + 20; i++) badData[i] = char(0x55);
    // a palette of 4 colours while the pixels use up to 199
    size_t plte = indexed.find("PLTE") - 4;
    // The two low bytes of the length are enough here: 200 colours take 600 bytes, stored as 2 and
    // 88.
    size_t plteLength = size_t(uint8_t(indexed[plte + 2])) << 8 | uint8_t(indexed[plte + 3]);
    // A chunk takes 12 bytes besides its body: length, type and checksum, four each.
    std::string shortPalette = indexed.substr(0, plte) + indexed.substr(plte + 12 + plteLength);
    // The offset still holds, as nothing before it changed. The new body is the first four colours
    // of the old palette, 12 bytes from behind its length and type.
    shortPalette = WithChunk(shortPalette, plte, indexed.substr(plte + 8, 12), "PLTE");
    struct Case { const char* what; std::string bytes; const char* error; };
    const Case cases[] = {
        {"cut in the header", png.substr(0, 20), "damaged PNG file ("},
        {"cut in the data", png.substr(0, idat + 30), "damaged PNG file ("},
        {"a wrong checksum on the data", badCrc, "damaged PNG file ("},
        {"garbage in the data", badData, "damaged PNG file ("},
        {"indices beyond the palette", shortPalette, "damaged PNG file (a pixel's palette index "},
    };
    for (const Case& c : cases) {
        std::string error, vipsError;
        RgbImage image;
        EXPECT_FALSE(ReadPngPixels(c.bytes, 0, image, error)) << c.what;
        EXPECT_FALSE(ThroughVips(c.bytes, 0, image, vipsError)) << c.what;
        for (const std::string& e : {error, vipsError}) {
            // Searching backwards from position 0 can match only at the start, so this checks the
            // beginning of the message and leaves the rest free to differ between the two readers.
            EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.what << ": " << e;
            EXPECT_EQ(e.find('\n'), std::string::npos) << c.what << ": " << e;
        }
    }
    std::string error;
    RgbImage whole, cut, vipsCut;
    ASSERT_TRUE(ReadPngPixels(png, 0, whole, error)) << error;
    EXPECT_TRUE(ReadPngPixels(png.substr(0, iend), 0, cut, error)) << error;
    EXPECT_TRUE(ThroughVips(png.substr(0, iend), 0, vipsCut, error)) << error;
    // Success alone would not show lost rows, so both results are held against the pixels of the
    // uncut file.
    EXPECT_EQ(cut.rgb, whole.rgb) << "cut after its data";
    EXPECT_EQ(vipsCut.rgb, whole.rgb) << "cut after its data";
}

}  // namespace
