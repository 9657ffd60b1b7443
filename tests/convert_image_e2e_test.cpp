// pixmonger-convert run on images as a user runs it: an EGA picture as PNG gives the
// editor's very ANSI file, photos are resized to the size asked for, transparency and
// the background colour are said on standard error, and wrong options are refused.
#include <png.h>
#include "tests/ansi_fixture.h"
#include "tests/convert_support.h"
#include "tests/support/headless_run.h"

namespace {

using ConvertImageRun = PageTest;

std::string LookFixture(const char* name) {
    return std::string(SOURCE_DIR) + "/tests/fixtures/look/" + name;
}

// The page is drawn once and saved as two bitmap files: the editor loads the one cut from 0,0, and
// the converter gets the one cut from 1,1. The two ANSI files must still match byte for byte, so
// the numbers in both calls and the keys that drive the editor belong together.
TEST_F(ConvertImageRun, AnEgaPngGivesTheEditorsAnsiFileByteForByte) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    WriteFile("REGION.PIC", BitmapFileOf(1, 1, 78, 150));
    // Going through PNG first makes the runs below start from an image file, whose pixels must be
    // recognised as EGA colours again.
    ASSERT_EQ(RunConvert("REGION.PIC region.png").status, 0);
    struct Variant { const char* item; const char* options; };
    // Each variant pairs the keys that choose an item in the editor's save menu with the converter
    // options that must give the same file, so a change in the order of that menu breaks the
    // pairing.
    for (Variant v : {Variant{"<Down*3><Enter>", "--tag"}, Variant{"<Down*4><Enter>", "--tag --small"}}) {
        HeadlessRun editor = RunHeadless(LoadPairsKeys() + "s<Enter>" + v.item + "OUT.ANS<Enter>",
                                         {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
        ASSERT_EQ(editor.exitCode, 0) << editor.output;
        // Dithering has nothing to do when no pixel is off the palette, so all three settings must
        // give the same bytes as the one editor file.
        for (const char* dither : {"", " --dither", " --dither ordered"}) {
            ConvertRun run = RunConvert(std::string("region.png region.ans ") + v.options + dither);
            ASSERT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "") << "every pixel an EGA colour";
            EXPECT_TRUE(ReadFile("region.ans") == editor.ReadFile("OUT.ANS")) << v.options << dither;
        }
    }
}

TEST_F(ConvertImageRun, PhotosAreResizedToTheSizeAskedFor) {
    // chelsea.jpg is 200 x 133: 40 columns are 27 rows (26.6), 14 lines, the last half open
    struct Case { const char* options; int columns, lines; };
    // A line holds two rows. 10 lines are 20 rows, and 20 * 200 / 133 gives 30 columns. In 79x20
    // the height decides: 40 rows give 60 columns. In 20x20 the width decides: 20 columns give 13
    // rows, which need 7 lines.
    Case cases[] = {{"--width 40", 40, 14}, {"--height 10", 30, 10}, {"--fit 79x20", 60, 20},
                    {"--fit 20x20", 20, 7}};
    for (const Case& c : cases) {
        ConvertRun run = RunConvert(LookFixture("chelsea.jpg") + " cat.ans " + c.options);
        ASSERT_EQ(run.status, 0) << c.options << ": " << run.errors;
        EXPECT_NE(run.errors.find("were not EGA colours: dithered"), std::string::npos) << run.errors;
        std::vector<std::string> lines = AnsiLines(ReadFile("cat.ans"));
        EXPECT_EQ(int(lines.size()), c.lines) << c.options;
        for (const std::string& line : lines) EXPECT_EQ(int(ShowLine(line, false).size()), c.columns) << c.options;
    }
    ConvertRun tall = RunConvert(LookFixture("chelsea.jpg") + " cat.pic --width 320");
    EXPECT_EQ(tall.status, 0) << tall.errors;   // 320 x 310 in the page's pixels
    ConvertRun png = RunConvert(LookFixture("chelsea.jpg") + " cat.png --width 100 --dither none");
    ASSERT_EQ(png.status, 0) << png.errors;
    EXPECT_NE(png.errors.find("of 6700 pixels were not EGA colours: mapped to the nearest"),
              std::string::npos) << png.errors;   // 100 x 67
    // without a size the image's own pixels, too many for ANSI
    ConvertRun exact = RunConvert(LookFixture("chelsea.jpg") + " cat.ans");
    EXPECT_EQ(exact.status, 1);
    EXPECT_NE(exact.errors.find("200 x 133 is larger than an ANSI picture can be"), std::string::npos)
        << exact.errors;
}

TEST_F(ConvertImageRun, TransparencyIsSaidAndComposedOverTheBackground) {
    // Two rows of two pixels: opaque red and a clear pixel, then white at alpha 100 and opaque
    // green. Over black the clear pixel becomes exactly colour 0, so only the partly clear white
    // ends as no EGA colour, which is why the message counts 2 and then 1.
    uint8_t rgba[] = {0xAA, 0, 0, 255, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 100, 0, 0xAA, 0, 255};
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2, image.height = 2, image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, "clear.png", 0, rgba, 0, nullptr));
    ConvertRun run = RunConvert("clear.png clear.pic");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "pixmonger-convert: clear.png: 2 of 4 pixels were transparent or partly "
                          "so: composed over black; 1 of 4 pixels were not EGA colours: mapped "
                          "to the nearest\n");
    run = RunConvert("clear.png clear.png.ans --background 1");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("2 of 4 pixels were transparent or partly so: composed over colour 1"),
              std::string::npos) << run.errors;
    // Two pixel rows make one line of two cells. The left cell has red (4) on top; the right one
    // has the clear pixel above the green (2).
    std::vector<ShownCell> cells = ShowLine(AnsiLines(ReadFile("clear.png.ans"))[0], false);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].top, 4);
    EXPECT_EQ(cells[1].top, 1) << "the clear pixel shows the background";
    EXPECT_EQ(cells[1].bottom, 2);
}

TEST_F(ConvertImageRun, WrongOptionsAndKindsAreRefused) {
    DrawPairPage();
    WriteFile("good.pic", BitmapFileOf(0, 0, 20, 9));
    std::string cat = LookFixture("chelsea.jpg");
    struct Case { std::string args; int status; const char* error; };
    // Status 2 goes with options that are wrong in themselves, status 1 with options that are well
    // formed but do not suit the file or the kind of output.
    Case cases[] = {
        {"good.pic x.ans --width 0", 2, "--width takes a number of 1 or more"},
        {"good.pic x.ans --width", 2, "--width needs a value"},
        {"good.pic x.ans --fit 10", 2, "--fit takes WxH, such as 79x40"},
        {"good.pic x.ans --background 16", 2, "--background takes an EGA colour, 0 to 15"},
        {"good.pic x.ans --width 5 --height 5", 2, "give one of --width, --height and --fit"},
        {"good.pic x.ans --dither=speckle", 2, "--dither takes none, ordered or diffusion"},
        {"--to jpg good.pic", 2, "--to takes png, ans, pic or pib"},
        {"good.pic x.ans --width 20", 1, "good.pic: --width, --height and --fit are for images"},
        {"good.pic x.jpg", 1, "x.jpg: JPEG, GIF, WebP, BMP and TIFF are read, not written"},
        {cat + " x.ans --width 80", 1, "--width 80 is more than an ANSI picture can hold (79 columns)"},
    };
    // A refusal must also come before any output is made, so both names used as outputs are looked
    // for after each run.
    for (const Case& c : cases) {
        ConvertRun run = RunConvert(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.args << ": " << run.errors;
        EXPECT_FALSE(HasFile("x.ans") || HasFile("x.jpg")) << c.args;
    }
}

}  // namespace
