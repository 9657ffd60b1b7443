// The ANSI files as a renderer nobody here wrote sees them: Debian's ansilove turns the
// converted colour-pair picture into a PNG of 8 x 16 cells, and every cell's top and
// bottom half must show the source pixels (a bright background shows as its dark
// partner, since ANSI backgrounds are dark).
#include <png.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/ansi_fixture.h"
#include "tests/support/headless_run.h"

namespace {

struct Rendered {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // The EGA colour nearest to the pixel (the renderer's palette may differ a little).
    int Colour(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        int best = -1;
        long bestDistance = 1L << 30;
        for (int c = 0; c < 16; c++) {
            uint32_t e = kEgaPalette[c];
            long dr = long(p[0]) - long(e >> 16), dg = long(p[1]) - long((e >> 8) & 255),
                 db = long(p[2]) - long(e & 255);
            long d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) bestDistance = d, best = c;
        }
        return best;
    }
};

bool ReadPng(const std::string& path, Rendered& out) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

// What a cell half shows for its pixel: the larger colour of the cell exactly (bold
// brightens the foreground), the smaller one as its dark partner.
int Shown(int pixel, int other) { return pixel >= other ? pixel : pixel & 7; }

struct Variant { const char* item; const char* name; };

TEST(AnsiloveRender, EveryCellShowsItsTwoPixels) {
    ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0)
        << "ansilove is needed (Debian package ansilove)";
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    for (Variant v : {Variant{"<Down*3><Enter>", "fast"}, Variant{"<Down*4><Enter>", "small"}}) {
        HeadlessRun run = RunHeadless(LoadPairsKeys() + "s<Enter>" + v.item + "OUT.ANS<Enter>",
                                      {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(run.HasFile("OUT.ANS"));
        std::string png = run.dir + "/out.png";
        std::string command = "cd '" + run.dir + "' && ansilove -q -o out.png OUT.ANS";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Rendered r;
        ASSERT_TRUE(ReadPng(png, r)) << png;
        ASSERT_GE(r.width, 78 * 8);
        ASSERT_GE(r.height, 76 * 16) << "75 text lines and the tag line";
        DrawPairPage();
        int wrong = 0;
        for (int line = 0; line < 75; line++)
            for (int k = 1; k <= 78; k++) {
                int top = GetPixel(k, 2 * line + 1), bottom = GetPixel(k, 2 * line + 2);
                int x = 8 * (k - 1) + 4, y = 16 * line;
                int seenTop = r.Colour(x, y + 3), seenBottom = r.Colour(x, y + 12);
                bool ok = seenTop == Shown(top, bottom) && seenBottom == Shown(bottom, top);
                if (!ok && ++wrong <= 5)
                    ADD_FAILURE() << v.name << " cell " << k << " of line " << line << ": pixels "
                                  << top << "/" << bottom << " show " << seenTop << "/"
                                  << seenBottom;
            }
        EXPECT_EQ(wrong, 0) << v.name << ", rendered at " << png;
        // The tag line: red fill in bright red and red, yellow text over red.
        int red = 0, brightRed = 0, yellow = 0;
        for (int x = 0; x < 78 * 8; x++)
            for (int y = 75 * 16; y < 76 * 16; y++) {
                int c = r.Colour(x, y);
                red += c == 4, brightRed += c == 12, yellow += c == 14;
            }
        EXPECT_GT(red, 1000) << v.name;
        EXPECT_GT(brightRed, 1000) << v.name;
        EXPECT_GT(yellow, 500) << v.name;
    }
}

}  // namespace
