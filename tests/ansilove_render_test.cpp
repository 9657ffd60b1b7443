// The ANSI files as a renderer nobody here wrote sees them: Debian's ansilove turns the
// converted colour-pair picture into a PNG of 8 x 16 cells, and every cell's top and
// bottom half must show the source pixels (a bright background shows as its dark
// partner, since ANSI backgrounds are dark).
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/ansi_fixture.h"
#include "tests/ansilove_support.h"
#include "tests/support/headless_run.h"

namespace {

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
