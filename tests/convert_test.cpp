// The converter's parts called directly: PNG in and out, the EGA colour mapping and its
// dithering, the SAUCE record, the cell mapping of a picture and the iCE colours.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include "ansi/ansi_writer.h"
#include "frontends/convert/convert.h"
#include "platform/machine.h"
#include "tests/convert_support.h"

namespace {

// Checks the converter by calling its functions directly and comparing the results with bytes,
// pixels and strings worked out in the tests. Pictures made from a seeded generator go through the
// PNG coder, the colour mapping and the ANSI writer. The results are then decoded again, rebuilt
// cell by cell through AnsiCell, or read by the terminal model ShowLine. The seed makes a picture
// the same on every run, because mt19937's sequence is fixed by the C++ standard.
Picture Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Picture p;
    p.width = width, p.height = height;
    for (int i = 0; i < width * height; i++) p.pixels.push_back(uint8_t(random() % 16));
    return p;
}

// A width of 37 and a height of 11 differ and are both odd, so swapped sides or wrong row padding
// would show. The PNG signature takes 8 bytes and the header chunk's length and type another 8, so
// width starts at byte 16, height at 20, bit depth is byte 24 and colour type byte 25.
TEST(ConvertPng, APictureComesBackFromItsPngExactly) {
    Picture p = Noise(37, 11, 3);
    std::string png, error;
    ASSERT_TRUE(EncodePng(p, png, error)) << error;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png[25], 3) << "colour type: paletted";
    EXPECT_EQ(png[24], 8) << "8 bits a pixel";
    int w, h;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodePng(png, w, h, rgb, error)) << error;
    Picture back;
    // MapToEga returns how many pixels were not exact EGA colours. Zero therefore also proves that
    // the decoder changed no colour on the way.
    EXPECT_EQ(MapToEga(w, h, rgb, kDitherNone, back), 0);
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 11);
    EXPECT_EQ(back.pixels, p.pixels);
    std::string again;
    ASSERT_TRUE(EncodePng(back, again, error));
    EXPECT_EQ(again, png) << "the same picture, the same bytes";
}

// The two "cut" cases keep the 8-byte signature, so they are reported as damaged rather than as no
// PNG at all. Twenty bytes end just after the width, before the height.
TEST(ConvertPng, BrokenFilesAreRefusedWithTheReason) {
    std::string png, error;
    ASSERT_TRUE(EncodePng(Noise(20, 20, 1), png, error));
    struct Case { const char* what; std::string bytes; const char* reason; };
    Case cases[] = {
        {"empty", "", "not a PNG file"},
        {"text", "hello, I am not a picture at all", "not a PNG file"},
        {"cut in the header", png.substr(0, 20), "damaged PNG file"},
        {"cut in the data", png.substr(0, png.size() / 2), "damaged PNG file"},
    };
    for (const Case& c : cases) {
        int w, h;
        std::vector<uint8_t> rgb;
        error.clear();
        EXPECT_FALSE(DecodePng(c.bytes, w, h, rgb, error)) << c.what;
        // rfind with position 0 can only match at the start, so the message must begin with the
        // reason but may go on with details.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    }
}

// The closest call here is grey 0x80: it lies 42 steps from light grey 0xAA and 43 from dark grey
// 0x55, so colour 7 wins. A change in how distance is measured, for example to linear light, could
// turn it to 8.
TEST(ConvertColours, EachPixelTakesTheNearestEgaColour) {
    struct Case { uint8_t r, g, b; int colour; bool exact; };
    Case cases[] = {
        {0x00, 0x00, 0x00, 0, true},   {0xAA, 0x55, 0x00, 6, true},
        {0xFF, 0xFF, 0x55, 14, true},  {0x55, 0x55, 0x55, 8, true},
        {0x01, 0x00, 0x00, 0, false},  {0xA0, 0x50, 0x10, 6, false},
        {0xF0, 0xF0, 0xF0, 15, false}, {0x30, 0x30, 0xC0, 1, false},
        {0x80, 0x80, 0x80, 7, false},  {0x60, 0xF0, 0x60, 10, false},
    };
    std::vector<uint8_t> rgb;
    long inexact = 0;
    // The comma puts the count in the same loop, so each case adds three bytes and one possible
    // inexact pixel. Six of the ten cases are inexact, and MapToEga must return that number.
    for (const Case& c : cases) rgb.insert(rgb.end(), {c.r, c.g, c.b}), inexact += !c.exact;
    Picture out;
    EXPECT_EQ(MapToEga(int(std::size(cases)), 1, rgb, kDitherNone, out), inexact);
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(out.pixels[i], cases[i].colour) << i;
}

TEST(ConvertColours, DitheringKeepsTheAverageAndLeavesEgaPicturesAlone) {
    // A field of grey between dark and light grey: plain mapping gives one colour,
    // dithering a mix of both with the same mean light (the mix is made in linear light).
    const int w = 64, h = 64;
    std::vector<uint8_t> grey(w * h * 3, 0x80);
    Picture plain, dithered;
    EXPECT_EQ(MapToEga(w, h, grey, kDitherNone, plain), w * h);
    // Dithering does not change the returned count: all 4096 source pixels still differ from every
    // EGA colour.
    EXPECT_EQ(MapToEga(w, h, grey, kDitherDiffusion, dithered), w * h);
    int plainDark = 0, dark = 0, light = 0;
    for (uint8_t c : plain.pixels) plainDark += c == 8;
    for (uint8_t c : dithered.pixels) dark += c == 8, light += c == 7;
    EXPECT_TRUE(plainDark == 0 || plainDark == w * h) << "one colour without dithering";
    // No third colour may appear: the error moves pixels only between the two greys around 0x80.
    EXPECT_EQ(dark + light, w * h);
    // The sRGB curve for values above its short straight part, which all three greys are. It gives
    // about 0.216 for 0x80, 0.091 for 0x55 and 0.402 for 0xAA, so about 40% of the pixels must be
    // light. On the stored byte values the share would be about 51%, far outside the 0.02 allowed.
    auto linear = [](double v) { return std::pow((v / 255 + 0.055) / 1.055, 2.4); };
    EXPECT_NEAR(double(light) / (w * h),
                (linear(0x80) - linear(0x55)) / (linear(0xAA) - linear(0x55)), 0.02);
    Picture ega = Noise(30, 30, 9), back;
    // RgbOf writes the palette's own values, so no pixel leaves an error behind. Even the noisy
    // picture must come back unchanged.
    EXPECT_EQ(MapToEga(30, 30, RgbOf(ega), kDitherDiffusion, back), 0);
    EXPECT_EQ(back.pixels, ega.pixels) << "exact colours carry no error to spread";
}

TEST(ConvertSauce, TheRecordLayout) {
    ConvertOptions o;
    o.sauce = true;
    o.title = "Tha Big Pikcher of a Kat on a Mat!!";   // 35, the most
    o.author = "Me";
    o.group = "Us";
    for (bool ice : {false, true}) {
        o.ice = ice;
        // One EOF byte and the 128 bytes of the record make 129. The EOF byte is cut off below, so
        // the offsets in r count from the start of the record.
        std::string s = SauceRecord(o, 70000, 79, 176, "20240131");
        ASSERT_EQ(s.size(), 129u);
        EXPECT_EQ(s[0], 26) << "the EOF byte first";
        std::string r = s.substr(1);
        EXPECT_EQ(r.substr(0, 7), "SAUCE00");
        EXPECT_EQ(r.substr(7, 35), o.title.substr(0, 35));
        EXPECT_EQ(r.substr(42, 20), "Me" + std::string(18, ' '));
        EXPECT_EQ(r.substr(62, 20), "Us" + std::string(18, ' '));
        EXPECT_EQ(r.substr(82, 8), "20240131");
        // Reads n bytes as a little-endian number, highest byte first: 70000 is stored as 70 11 01
        // 00 in hex. The unsigned char cast keeps bytes of 0x80 and above from turning negative
        // and spoiling the result.
        auto word = [&](int at, int n) {
            long v = 0;
            for (int i = n - 1; i >= 0; i--) v = v << 8 | (unsigned char)r[at + i];
            return v;
        };
        EXPECT_EQ(word(90, 4), 70000);
        EXPECT_EQ(r[94], 1);
        EXPECT_EQ(r[95], 1);
        EXPECT_EQ(word(96, 2), 80) << "lines of 79 end in CR LF: recorded as the screen's 80";
        EXPECT_EQ(word(98, 2), 176);
        EXPECT_EQ(word(100, 4), 0);
        EXPECT_EQ(r[104], 0);
        EXPECT_EQ(r[105], ice ? 1 : 0);
        // The font name fills its 22-byte field with zero bytes, while the text fields above are
        // filled with spaces. Taking the rest of the record also proves that nothing follows the
        // name.
        EXPECT_EQ(r.substr(106), "IBM VGA" + std::string(15, '\0'));
    }
    // This string still has the EOF byte in front, so the width at record offset 96 is found at
    // 97. The explicit length of 2 is needed because the zero byte would otherwise end the
    // literal.
    EXPECT_EQ(SauceRecord(o, 10, 120, 3, "20240131").substr(97, 2), std::string("\x78\0", 2))
        << "wider art keeps its width";
}

// Lengths count characters, not UTF-8 bytes: 34 letters and an accented e are 36 bytes but 35
// characters, and they fit. A tab and a byte that is not valid UTF-8 are refused like a character
// missing from CP437.
TEST(ConvertSauce, FieldsAreCp437AndRefusedWhenTheyDoNotFit) {
    struct Case { std::string title, author, group, error, title437; };
    const Case cases[] = {
        {std::string(35, 'T'), std::string(20, 'A'), std::string(20, 'G'), "", std::string(35, 'T')},
        {"Caf\xc3\xa9 \xe2\x96\x88", "", "", "", "Caf\x82 \xdb"},
        {std::string(36, 'T'), "", "", "--sauce: the title is longer than 35 characters", ""},
        {"", std::string(21, 'A'), "", "--sauce: the author is longer than 20 characters", ""},
        {"", "", std::string(21, 'G'), "--sauce: the group is longer than 20 characters", ""},
        {std::string(34, 'T') + "\xc3\xa9", "", "", "", std::string(34, 'T') + "\x82"},
        {"\xe2\x82\xac uro", "", "", "--sauce: the title holds a character that CP437 lacks", ""},
        {"", "Tab\there", "", "--sauce: the author holds a character that CP437 lacks", ""},
        {"", "", "bad \xff byte", "--sauce: the group holds a character that CP437 lacks", ""},
    };
    for (const Case& c : cases) {
        ConvertOptions o;
        o.title = c.title, o.author = c.author, o.group = c.group;
        std::string error;
        EXPECT_EQ(CheckSauceFields(o, error), c.error.empty()) << c.title << c.author << c.group;
        EXPECT_EQ(error, c.error);
        // CheckSauceFields converts the options in place, so after success the title holds CP437
        // bytes: the accented e has become the single byte 0x82.
        if (c.error.empty()) {
            EXPECT_EQ(o.title, c.title437);
        }
    }
}

// Seven pixel rows need four text lines. The last line pairs row 6 with row 7, which does not
// exist, so its bottom half is colour 0.
TEST(ConvertAnsi, EveryPixelGoesToItsCellAndAnOddLastRowHasBlackBelow) {
    Picture p = Noise(5, 7, 4);
    for (bool small : {false, true}) {
        ConvertOptions o;
        o.small = small;
        std::string file = AnsiFileOf(p, o), expected;
        for (int line = 0; line < 4; line++) {
            // A new state for each line means that no colours are carried over from the line
            // before. One state for the whole file would leave out escapes that AnsiFileOf writes.
            AnsiLineState state;
            for (int x = 0; x < 5; x++) {
                int bottom = 2 * line + 1 < 7 ? p.At(x, 2 * line + 1) : 0;
                expected += AnsiCell(state, p.At(x, 2 * line), bottom, small);
            }
            expected += kAnsiLineEnd;
        }
        EXPECT_EQ(file, expected) << small;
    }
}

TEST(ConvertAnsi, WithIceEveryCellShowsBothPixelsExactly) {
    // Every pair of colours, in an order that crosses every change of attributes.
    Picture p;
    p.width = 79;
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < 16; a++)
        for (int b = 0; b < 16; b++) pairs.push_back({a, b});
    std::shuffle(pairs.begin(), pairs.end(), std::mt19937(5));
    // Rounds up: (256 + 78) / 79 is 4 lines. They hold 316 cells, and the 60 left over stay black.
    int lines = int(pairs.size() + 78) / 79;
    p.height = 2 * lines;
    p.pixels.assign(size_t(p.width) * p.height, 0);
    for (size_t i = 0; i < pairs.size(); i++) {
        int x = int(i % 79), line = int(i / 79);
        p.pixels[size_t(2 * line) * 79 + x] = uint8_t(pairs[i].first);
        p.pixels[size_t(2 * line + 1) * 79 + x] = uint8_t(pairs[i].second);
    }
    for (bool small : {false, true}) {
        ConvertOptions o;
        o.ice = true;
        o.small = small;
        std::vector<std::string> text = AnsiLines(AnsiFileOf(p, o));
        ASSERT_EQ(int(text.size()), lines);
        int wrong = 0;
        for (int line = 0; line < lines; line++) {
            std::vector<ShownCell> cells = ShowLine(text[line], true);
            ASSERT_EQ(cells.size(), 79u) << line;
            for (int x = 0; x < 79; x++) {
                int top = p.At(x, 2 * line), bottom = p.At(x, 2 * line + 1);
                // Only the first five wrong cells are printed, but all are counted, so one fault
                // does not flood the log. A character ShowLine does not know gives -1 and so
                // counts as wrong.
                if (cells[x].top != top || cells[x].bottom != bottom)
                    if (++wrong <= 5)
                        ADD_FAILURE() << (small ? "small" : "fast") << " line " << line
                                      << " cell " << x << ": " << top << "/" << bottom
                                      << " shows " << cells[x].top << "/" << cells[x].bottom;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // And without iCE a bright pair shows its smaller colour dark, as the editor's files do.
    Picture pair;
    pair.width = 1, pair.height = 2, pair.pixels = {9, 12};
    ConvertOptions o;
    // The line is read with iCE on although it was written without. A stray blink code would then
    // show the top as 9 instead of 1.
    std::vector<ShownCell> cells = ShowLine(AnsiLines(AnsiFileOf(pair, o))[0], true);
    EXPECT_EQ(cells[0].top, 1);
    EXPECT_EQ(cells[0].bottom, 12);
}

// Colours 12 and 9 are bright red over bright blue. The upper half block takes the top from the
// foreground, so bold with 31 gives 12 and blink with 44 gives 9. The fast form repeats both
// colours whenever an escape is needed; the small form leaves out those already in force, as in
// "5m" against "5;33;42m". Going darker needs a reset, which also loses the colours, so both forms
// name them again.
TEST(ConvertAnsi, IceEscapesByteForByte) {
    const std::string E = "\x1b[", up = "\xdf", down = "\xdc", full = "\xdb";
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;
        std::string fast, small;
    };
    std::vector<Case> cases = {
        {"two bright colours: bold and blink", {{12, 9}}, E + "1;5;31;44m" + up,
         E + "1;5;31;44m" + up},
        {"the same hues darker: reset, then both", {{12, 9}, {4, 1}},
         E + "1;5;31;44m" + up + E + "0;31;44m" + up, E + "1;5;31;44m" + up + E + "0;31;44m" + up},
        {"a bright solid cell needs no blink: its dark partner behind", {{15, 15}},
         E + "1;37;47m" + full, E + "1;47m" + full},
        {"blink off, bold kept", {{14, 10}, {14, 2}},
         E + "1;5;33;42m" + up + E + "0;1;33;42m" + up,
         E + "1;5;33;42m" + up + E + "0;1;33;42m" + up},
        {"the background brightened alone", {{14, 2}, {14, 10}},
         E + "1;33;42m" + up + E + "5;33;42m" + up, E + "1;33;42m" + up + E + "5m" + up},
        {"dark cells as the editor writes them", {{2, 5}}, E + "35;42m" + down,
         E + "35;42m" + down},
    };
    for (const Case& c : cases)
        for (bool small : {false, true}) {
            // The state lasts for all cells of a case, because the second cell's escape depends on
            // what the first one left set.
            AnsiLineState line;
            std::string out;
            char buffer[kAnsiCellBytes];
            // PutIceCell returns the number of bytes it wrote, and the string is built from that
            // length, not from a closing zero.
            for (auto [top, bottom] : c.cells)
                out += std::string(buffer, PutIceCell(buffer, line, top, bottom, small));
            EXPECT_EQ(out, small ? c.small : c.fast) << c.what << (small ? " small" : " fast");
        }
}

}  // namespace
