// End-to-end: what is drawn where the status bar and the fool stand stays on the page
// when they move and go away, and they are not part of the undo image.
#include <gtest/gtest.h>
#include <string>
#include "tests/support/headless_run.h"

namespace {

// Esc ends the title logo; the drawing loop ignores it.
HeadlessRun RunPage(const std::string& keys, const std::string& args = "") {
    return RunHeadless("<Esc>" + keys, {{"PXM3.CFG", DefaultConfigText()}}, args);
}

std::string Numbers(std::initializer_list<int> values) {
    std::string keys;
    for (int v : values) keys += std::to_string(v) + "<Enter>";
    return keys;
}

// A box across the bar's place (lines 180-199) and the fool's (250-300, 50-105),
// filled black from the cursor; then the cursor paints in colour 1 along line 185
// under the bar and along line 60 through the fool, and goes where both must move.
std::string Drawing() {
    return "r<Down*2><Enter>" + Numbers({100, 40, 310, 195, 0}) + "p" + "+" +
           "y" + Numbers({185}) + "x" + Numbers({170}) + "<Right*60>" +
           "y" + Numbers({60}) + "x" + Numbers({200}) + "<Right*90>" +
           "<Left*140><Up*40>";
}

int DifferentPixels(const HeadlessRun& a, const HeadlessRun& b) {
    int n = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST(StatusPageTest, DrawingUnderTheBarAndTheFoolSurvivesTheirMovesAndLeaving) {
    HeadlessRun plain = RunPage(Drawing());
    HeadlessRun shown = RunPage("<F1>d" + Drawing() + "<F1>d");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(shown.StateNumber("foolOn"), 0);
    EXPECT_EQ(DifferentPixels(plain, shown), 0);
    EXPECT_EQ(plain.Pixel(250, 60), 1) << "the drawing itself is there";
    EXPECT_EQ(plain.Pixel(200, 185), 1);
}

TEST(StatusPageTest, UndoAfterMovingBringsNoBarOrFoolPiecesBack) {
    // The snapshot of the fill is taken with the bar and the fool off the page: undo
    // after they moved puts back a page without them, and they are drawn anew.
    HeadlessRun plain = RunPage(Drawing() + "1u");
    HeadlessRun shown = RunPage("<F1>d" + Drawing() + "1u<F1>d");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(DifferentPixels(plain, shown), 0);
}

TEST(StatusPageTest, BarAtTheBottomReadsTheClockOfTheGivenTime) {
    // F1 draws nothing: the bar comes with the next second of the clock.
    HeadlessRun early = RunPage("<F1><idle 200>", "--time 13:30:00");
    EXPECT_EQ(early.Pixel(0, 180), 15);
    HeadlessRun run = RunPage("<F1><idle 1100>", "--time 13:30:00");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.StateNumber("statusBarY"), 180);
    EXPECT_EQ(run.StateString("clockText"), "13:30:01");
    EXPECT_EQ(run.Pixel(0, 180), 12);
    EXPECT_EQ(run.Pixel(5, 190), 4);
    // "1" of " 1:30:01pm" in white one line below its black copy, at column 16.
    int white = 0;
    for (int y = 186; y < 196; y++)
        for (int x = 16; x < 24; x++) white += run.Pixel(x, y) == 15;
    EXPECT_GT(white, 4);
    HeadlessRun top = RunPage("<F1><Down*30><idle 200>", "--time 13:30:00");
    EXPECT_EQ(top.StateNumber("statusBarY"), 0) << "the cursor went below line 125";
}

// A red, blue and green picture in (0, 0)-(48, 40), copied into the buffer with the
// Selector's "Copy Into Buffer"; the Selector sends the fool away, "d" brings it back.
std::string CopiedPicture() {
    return "r<Down*3><Enter>" + Numbers({0, 0, 24, 20, 4}) + "r<Down*3><Enter>" +
           Numbers({24, 20, 48, 40, 1}) + "r<Down><Enter>" + Numbers({0, 40, 48, 0, 2}) +
           "s<4*18><8*32><Enter><Down*2><Enter>";
}

// The cursor crosses column 160 both ways and goes low and high in the window, so the
// fool changes halves and the bar changes ends.
std::string MovesOfBoth() {
    return "x" + Numbers({100}) + "<Right*70><Down*60><Left*80><Up*100>";
}

struct BufferCase {
    const char* name;
    std::string keys;   // B and its menus; the box is moved to (240, 160) or (240, 60)
    int x, y, colour;   // a pixel of the result under the bar's or the fool's place
};

// B takes the fool off for good, so each case puts where the bar stands and where the
// fool stood; the fool comes back with "d" before the moves.
TEST(StatusPageTest, BufferPutsWhereTheBarAndTheFoolStoodSurviveTheirMoves) {
    const std::string box160 = "<Right*45><Down*37><Enter>", box60 = "<Right*45><Down*24><Enter>";
    const BufferCase cases[] = {
        {"put", "b<Enter>" + box160 + "b<Enter>" + box60, 270, 185, 1},
        {"mirror", "b<Down*2><Enter><Enter>" + box160 + "b<Down*2><Enter><Down><Enter>" + box60,
         250, 185, 1},
        {"xor", "b<Down*3><Enter><Down*3><Enter>" + box160 + "b<Down*3><Enter><Down*3><Enter>" +
                    box60, 250, 60, 11},
        {"fill", "b<Down><Enter>", 264, 185, 1},
    };
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun plain = RunPage(CopiedPicture() + c.keys + MovesOfBoth());
        HeadlessRun shown = RunPage("<F1>d" + CopiedPicture() + "d" + c.keys + "d" +
                                    MovesOfBoth() + "<F1>d");
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_EQ(shown.StateNumber("foolOn"), 0);
        EXPECT_EQ(DifferentPixels(plain, shown), 0);
        EXPECT_EQ(plain.Pixel(c.x, c.y), c.colour) << "the buffer landed there";
        // The snapshot of a later key holds the puts and neither the bar nor the fool.
        HeadlessRun undone = RunPage("<F1>d" + CopiedPicture() + "d" + c.keys + "d" +
                                     MovesOfBoth() + "1u<F1>d");
        EXPECT_EQ(DifferentPixels(plain, undone), 0);
    }
}

// Typed text across the bar's strip and through the fool stays when both move away,
// and U right after W keeps it: with each cursor style and in non-draw mode.
TEST(StatusPageTest, TextTypedAcrossTheBarAndTheFoolSurvivesTheirMoves) {
    const std::string text = "y" + Numbers({185}) + "x" + Numbers({200}) + "wABCDEFGHIJK<Esc>" +
                             "y" + Numbers({60}) + "x" + Numbers({240}) + "wHELLO<Enter>WORLD<Esc>";
    const char* const modes[] = {"", "c<Down*3><Enter><Down><Enter>",
                                 "c<Down*3><Enter><Down*2><Enter>", "n"};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        HeadlessRun plain = RunPage(mode + text + MovesOfBoth());
        HeadlessRun shown = RunPage(mode + ("<F1>d" + text) + MovesOfBoth() + "<F1>d");
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_EQ(DifferentPixels(plain, shown), 0);
        HeadlessRun undone = RunPage(mode + ("<F1>d" + text) + "u" + MovesOfBoth() + "<F1>d");
        EXPECT_EQ(DifferentPixels(plain, undone), 0);
        // Black glyph pixels in the white cells of "A" under the bar and "L" in the fool.
        auto glyphPixels = [&](int x0, int y0) {
            int n = 0;
            for (int y = y0; y < y0 + 8; y++)
                for (int x = x0; x < x0 + 8; x++) n += plain.Pixel(x, y) == 0;
            return n;
        };
        EXPECT_GT(glyphPixels(200, 185), 8);
        EXPECT_GT(glyphPixels(256, 60), 8);
    }
}

// The cursor paints along line 185 under the shown bar and stops there; the region
// (0, 0)-(78, 190) is then saved or copied and put 15 pixels to the right. The last
// mark of the cursor, painted as S came, belongs to the region like every other pixel.
TEST(StatusPageTest, SavedAndCopiedRegionsHoldTheCursorsLastMarkUnderTheBar) {
    struct Case {
        const char* name;
        std::string keys;   // after the region is marked
        const char* file;   // the file written, or none
    };
    const Case cases[] = {
        {"bitmap", "<Enter>A.PIC<Enter>", "A.PIC"},
        {"bitplane", "<Down><Enter>A.PIC<Enter>", "A.PIC"},
        {"copy", "<Down*2><Enter>b<Enter><Right*15><Enter>", nullptr},
    };
    const std::string path = "x" + Numbers({40}) + "y" + Numbers({185}) + "<Right*10>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string keys = path + "s<2*20><Enter>" + c.keys;
        HeadlessRun plain = RunPage(keys);
        HeadlessRun shown = RunPage("<F1>" + keys + "<F1>");
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_EQ(shown.StateNumber("statusBarY"), 180) << "the cursor stood under the bar";
        if (c.file) {
            ASSERT_TRUE(plain.HasFile(c.file));
            EXPECT_TRUE(plain.ReadFile(c.file) == shown.ReadFile(c.file));
        } else {
            EXPECT_EQ(plain.Pixel(65, 185), 0) << "the last mark, put 15 pixels right";
            EXPECT_EQ(DifferentPixels(plain, shown), 0);
        }
    }
}

// Rule 3 fills the area of the cursor pixel's colour. Jumped to a place under the
// shown fool, the cursor's mark there is what the fill starts from: only that pixel
// is filled (and painted again by the cursor), as without the fool; the white page
// around it stays white.
TEST(StatusPageTest, FillUnderTheFoolStartsFromTheCursorsMark) {
    const std::string keys = "f<Down*2><Enter><Down*2><Enter>f<Enter><Right*2><Enter>+" +
                             std::string("x") + Numbers({270}) + "y" + Numbers({80}) + "p";
    HeadlessRun plain = RunPage(keys);
    HeadlessRun shown = RunPage("<F1>d" + keys + "<F1>d");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(plain.Pixel(271, 80), 15);
    EXPECT_EQ(shown.Pixel(271, 80), 15);
    EXPECT_EQ(DifferentPixels(plain, shown), 0);
}

}  // namespace
