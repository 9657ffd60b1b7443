// pixmonger-convert run as a user runs it: its ANSI files against the editor's for the
// same region, round trips through PNG, ansilove's rendering, several inputs at once,
// sizes, and bad inputs that must leave nothing behind.
#include <png.h>
#include <filesystem>
#include <set>
#include "tests/ansi_fixture.h"
#include "tests/convert_support.h"
#include "tests/support/headless_run.h"

namespace {

// Draws a test picture on the page, writes parts of it as picture files in the current folder,
// runs pixmonger-convert on them as a command, and checks its status, its standard error and the
// files it made. The page has to be drawn first, because the input files are cut from it and the
// rendering test compares against its pixels. Two tests also run the editor without a screen to
// get files to compare with; these are read through the HeadlessRun object.
class ConvertRunTest : public PageTest {
protected:
    // Names only, folders and links included. Comparing the set from before a run with the one
    // after it shows leftovers, but not changed contents.
    std::set<std::string> Files() {
        std::set<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename());
        return names;
    }
};

// The Selector's first box over the pair picture: the editor converts its cells from
// column 1 and row 1, so the picture of (1, 1)-(78, 150) is what the converter gets.
TEST_F(ConvertRunTest, TheAnsiFileIsTheEditorsForTheSameRegion) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    WriteFile("REGION.PIC", BitmapFileOf(1, 1, 78, 150));
    struct Variant { const char* item; const char* options; };
    // The two menu items are the editor's two kinds of ANSI file. The converter needs --tag for
    // both to give the same bytes, and --small for the second.
    for (Variant v : {Variant{"<Down*3><Enter>", "--tag"}, Variant{"<Down*4><Enter>", "--tag --small"}}) {
        HeadlessRun editor = RunHeadless(LoadPairsKeys() + "s<Enter>" + v.item + "OUT.ANS<Enter>",
                                         {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
        ASSERT_EQ(editor.exitCode, 0) << editor.output;
        ConvertRun run = RunConvert(std::string("REGION.PIC region.ans ") + v.options);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        std::string ours = ReadFile("region.ans");
        // The sizes are compared first because they print as numbers. The bytes are compared
        // inside EXPECT_TRUE so that a mismatch does not dump both files into the log.
        EXPECT_EQ(ours.size(), editor.ReadFile("OUT.ANS").size()) << v.options;
        EXPECT_TRUE(ours == editor.ReadFile("OUT.ANS")) << v.options;
    }
}

TEST_F(ConvertRunTest, RoundTripsHoldByteForByte) {
    DrawPairPage();
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    // The editor saves the Selector's box as a Bitmap and as a Bitplane file.
    HeadlessRun editor = RunHeadless(LoadPairsKeys() + "s<Enter><Enter>SAVED.PIC<Enter>" +
                                         "s<Enter><Down><Enter>SAVED.PIB<Enter>",
                                     {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
    ASSERT_EQ(editor.exitCode, 0) << editor.output;
    ASSERT_TRUE(editor.HasFile("SAVED.PIC") && editor.HasFile("SAVED.PIB"));
    // The copies get lower-case extensions, from which the converter tells Bitmap from Bitplane,
    // for input and output alike.
    WriteFile("saved.pic", editor.ReadFile("SAVED.PIC"));
    WriteFile("saved.pib", editor.ReadFile("SAVED.PIB"));
    ASSERT_EQ(RunConvert("saved.pic a.png").status, 0);
    ASSERT_EQ(RunConvert("a.png again.pic").status, 0);
    EXPECT_TRUE(ReadFile("again.pic") == ReadFile("saved.pic")) << "Bitmap -> PNG -> Bitmap";
    ASSERT_EQ(RunConvert("saved.pib b.png").status, 0);
    ASSERT_EQ(RunConvert("b.png again.pib").status, 0);
    EXPECT_TRUE(ReadFile("again.pib") == ReadFile("saved.pib")) << "Bitplane -> PNG -> Bitplane";
    // The PNG must depend on the pixels alone and not on the kind of file they came from, or the
    // byte comparisons here would fail.
    EXPECT_TRUE(ReadFile("a.png") == ReadFile("b.png")) << "both hold the same pixels";
    ASSERT_EQ(RunConvert("a.png c.pib").status, 0);
    ASSERT_EQ(RunConvert("c.pib c.png").status, 0);
    EXPECT_TRUE(ReadFile("c.png") == ReadFile("a.png")) << "PNG -> picture -> PNG";
    // The extension alone would give a Bitmap file, and the option overrides it. The result must
    // therefore equal the Bitplane file the editor saved.
    ASSERT_EQ(RunConvert("c.pib d.pic --bitplane").status, 0) << ".pic as Bitplane";
    EXPECT_TRUE(ReadFile("d.pic") == ReadFile("saved.pib"));
}

// Reads a PNG as packed rows of three bytes a pixel. libpng wants the structure zeroed and its
// version set before the first call, and the format chosen after it, since that call fills in the
// header. PNG_IMAGE_SIZE depends on the format, so the buffer is sized last. Returns false when
// either step fails.
bool ReadRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    width = int(image.width), height = int(image.height);
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

// Takes the EGA colour with the smallest squared distance in red, green and blue, so the
// renderer's palette need not match exactly. On a tie the lower number stays. The starting
// distance lies above the largest possible one, 3 x 255 x 255 = 195075.
int NearestEga(const uint8_t* p) {
    int best = 0;
    long bestDistance = 1L << 30;
    for (int c = 0; c < 16; c++) {
        long dr = p[0] - long(kEgaPalette[c] >> 16), dg = p[1] - long(kEgaPalette[c] >> 8 & 255),
             db = p[2] - long(kEgaPalette[c] & 255);
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

TEST_F(ConvertRunTest, AnsiloveShowsEveryCellWithTheSauceRecord) {
    // Without the tool the test fails; it is not skipped.
    ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0) << "ansilove is needed";
    DrawPairPage();
    WriteFile("pairs.pic", BitmapFileOf(0, 0, 78, 149));   // 79 x 150: 75 lines
    struct Variant { const char* options; const char* render; bool ice; };
    // ansilove -S takes the width (80: the lines of 79 end in CR LF) and the iCE flag
    // from the record.
    for (Variant v : {Variant{"--ice", "-S", true}, Variant{"--ice --small", "-S", true},
                      Variant{"", "-S", false}, Variant{"--small", "-S", false}}) {
        ConvertRun run = RunConvert(std::string("pairs.pic pairs.ans --sauce 'Pairz|Tester|Pixmonger' ") +
                                    v.options);
        ASSERT_EQ(run.status, 0) << run.errors;
        std::string command = std::string("ansilove -q ") + v.render + " -o pairs.png pairs.ans";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int w, h;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(ReadRgb("pairs.png", w, h, rgb));
        // The picture may be wider than the 79 columns checked, so the pixel offsets below step by
        // the real width w.
        ASSERT_GE(w, 79 * 8);
        // 75 lines of 16 pixel rows. Any line drawn for the record would make the picture taller.
        ASSERT_EQ(h, 75 * 16) << "the SAUCE record is not drawn";
        int wrong = 0;
        for (int line = 0; line < 75; line++)
            for (int x = 0; x < 79; x++) {
                int top = GetPixel(x, 2 * line), bottom = GetPixel(x, 2 * line + 1);
                // Without iCE colours a cell's background has only the colours 0 to 7. The higher
                // colour of the pair becomes the foreground and keeps its value, while the lower
                // one loses its bright bit: 9 over 12 shows as 1 over 12, but 3 over 12 stays as
                // it is. Equal colours need no background and are both kept.
                int wantTop = v.ice || top >= bottom ? top : top & 7;
                int wantBottom = v.ice || bottom >= top ? bottom : bottom & 7;
                int seenTop = NearestEga(&rgb[(size_t(16 * line + 3) * w + 8 * x + 4) * 3]);
                int seenBottom = NearestEga(&rgb[(size_t(16 * line + 12) * w + 8 * x + 4) * 3]);
                // The count rises only on a mismatch, because && stops before it otherwise. All
                // mismatches are counted, but just the first five are reported.
                if ((seenTop != wantTop || seenBottom != wantBottom) && ++wrong <= 5)
                    ADD_FAILURE() << v.options << " cell " << x << " of line " << line << ": "
                                  << top << "/" << bottom << " shows " << seenTop << "/" << seenBottom;
            }
        EXPECT_EQ(wrong, 0) << v.options;
        std::string sauce = ReadFile("pairs.ans");
        ASSERT_GT(sauce.size(), 129u);
        // A SAUCE record is the last 128 bytes of a file. The title follows the five letters and
        // the two version digits, and byte 105 holds the flags, whose lowest bit means iCE
        // colours.
        sauce = sauce.substr(sauce.size() - 128);
        EXPECT_EQ(sauce.substr(0, 12), "SAUCE00Pairz");
        EXPECT_EQ(sauce[105], v.ice ? 1 : 0);
    }
}

TEST_F(ConvertRunTest, SeveralInputsWithProgressAndTheStatusOfTheWorst) {
    DrawPairPage();
    for (const char* name : {"a.pic", "b.pic", "c.pic"}) WriteFile(name, BitmapFileOf(0, 0, 20, 9));
    WriteFile("bad.pic", "not a picture");
    // The bad file stands third so that c.pic shows the batch going on after a failure. One
    // failure is enough for status 1.
    ConvertRun run = RunConvert("--to ans a.pic b.pic bad.pic c.pic");
    EXPECT_EQ(run.status, 1);
    for (const char* name : {"a.ans", "b.ans", "c.ans"}) EXPECT_TRUE(HasFile(name)) << name;
    EXPECT_FALSE(HasFile("bad.ans"));
    EXPECT_NE(run.errors.find("[3/4] bad.pic"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("pixmonger-convert: bad.pic: not a Bitmap picture file"),
              std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("3 converted, 1 failed"), std::string::npos) << run.errors;
    run = RunConvert("--to png a.pic b.pic");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "") << "no progress line for two files";
    EXPECT_TRUE(HasFile("a.png") && HasFile("b.png"));
}

TEST_F(ConvertRunTest, SizesAndColours) {
    DrawPairPage();
    WriteFile("wide.pic", BitmapFileOf(0, 0, 99, 9));   // 100 x 10
    ConvertRun run = RunConvert("wide.pic wide.ans");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "pixmonger-convert: wide.pic: 100 x 10 is larger than an ANSI picture "
                          "can be (79 x 350); --crop keeps the top left\n");
    EXPECT_FALSE(HasFile("wide.ans"));
    ASSERT_EQ(RunConvert("wide.pic wide.ans --crop").status, 0);
    // Columns 0 to 78 are the 79 that --crop keeps, so both ANSI files must be the same.
    WriteFile("left.pic", BitmapFileOf(0, 0, 78, 9));
    ASSERT_EQ(RunConvert("left.pic left.ans").status, 0);
    EXPECT_TRUE(ReadFile("wide.ans") == ReadFile("left.ans"));
    // One text line holds two pixel rows, one in each half of its cells.
    EXPECT_EQ(AnsiLines(ReadFile("left.ans")).size(), 5u) << "10 rows, 5 lines";
    // A PNG of other colours: the count on standard error, the nearest colours taken.
    uint8_t rgb[] = {0, 0, 0, 0x10, 0, 0, 0xFF, 0xFF, 0xFF, 0xF0, 0xF0, 0xF0,
                     0xAA, 0, 0, 0xB0, 0, 0, 0x55, 0x55, 0x55, 0, 0, 0xAA};
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4, image.height = 2, image.format = PNG_FORMAT_RGB;
    // Three of the eight pixels are off the palette: 10 00 00, F0 F0 F0 and B0 00 00. They must
    // land on 0, 15 and 4.
    ASSERT_TRUE(png_image_write_to_file(&image, "odd.png", 0, rgb, 0, nullptr));
    run = RunConvert("odd.png odd.pic");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "pixmonger-convert: odd.png: 3 of 8 pixels were not EGA colours: "
                          "mapped to the nearest\n");
    std::string file = ReadFile("odd.pic");
    // Bitmap rows of one byte a plane: row 0 is 0 0 15 15, row 1 is 4 4 8 1.
    EXPECT_EQ(file.substr(11, 8), std::string("\x30\x30\x30\x30\x10\x00\xC0\x20", 8));
}

TEST_F(ConvertRunTest, BadInputsGiveOneLineAndLeaveNothing) {
    DrawPairPage();
    std::string good = BitmapFileOf(0, 0, 20, 9), planes = BitplaneFileOf(0, 0, 0, 9);
    // The comma operator writes the input before the converter runs, all within one assertion.
    ASSERT_EQ((WriteFile("good.pic", good), RunConvert("good.pic good.png").status), 0);
    std::string png = ReadFile("good.png");
    std::filesystem::create_directory("folder.ans");
    // On Linux /dev/full can be opened, but writing to it fails for lack of space. This reaches
    // the failure after opening, where the folder and nofolder cases fail earlier.
    std::filesystem::create_symlink("/dev/full", "full.ans");
    struct Case { const char* in; std::string bytes; const char* out; const char* error; };
    // Cutting 30 bytes takes more than the closing chunk of a PNG, which is 12 long, so the chunk
    // before it is damaged too. The picture files one byte too long or too short are refused as
    // well: their size must match exactly.
    Case cases[] = {
        {"cut.png", png.substr(0, png.size() - 30), "x.ans", "cut.png: damaged PNG file"},
        {"text.png", "just some words", "x.ans", "text.png: not a PNG file"},
        {"empty.png", "", "x.pic", "empty.png: not a PNG file"},
        {"planes.pic", planes, "x.png", "planes.pic: not a Bitmap picture file"},
        {"bitmap.pib", good, "x.png", "bitmap.pib: not a Bitplane picture file"},
        {"long.pic", good + "x", "x.png", "long.pic: not a Bitmap picture file"},
        {"short.pic", good.substr(0, good.size() - 1), "x.png", "short.pic: not a Bitmap picture file"},
        {"empty.pic", "", "x.png", "empty.pic: not a Bitmap picture file"},
        {"missing.png", "", "x.ans", "missing.png: can not be read"},
        {"good.pic", good, "nofolder/x.ans", "nofolder/x.ans: can not be written"},
        {"good.pic", good, "folder.ans", "folder.ans: can not be written"},
        {"good.pic", good, "full.ans", "full.ans: can not be written"},   // a device
        {"good.pic", good, "x.txt", "x.txt: unknown kind of file"},
    };
    for (const Case& c : cases) {
        if (std::string(c.in) != "missing.png") WriteFile(c.in, c.bytes);
        // Taken after the input is written, so that only what the converter itself adds or removes
        // can make a difference.
        std::set<std::string> before = Files();
        ConvertRun run = RunConvert(std::string(c.in) + " " + c.out);
        EXPECT_EQ(run.status, 1) << c.in;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(run.errors.rfind(std::string("pixmonger-convert: ") + c.error, 0), 0u)
            << c.in << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(Files(), before) << c.in << " -> " << c.out << ": nothing left behind";
    }
    // Mistakes in the command line itself end with status 2, unlike the failed conversions above
    // with 1. They are an unknown option, an input with neither output nor --to, an unknown kind,
    // and a fourth part for --sauce.
    EXPECT_EQ(RunConvert("--frobnicate a b").status, 2);
    EXPECT_EQ(RunConvert("good.pic").status, 2);
    EXPECT_EQ(RunConvert("--to gif good.pic").status, 2);
    EXPECT_EQ(RunConvert("--sauce 'a|b|c|d' good.pic x.ans").status, 2);
    ConvertRun help = RunConvert("--help");
    EXPECT_EQ(help.status, 0);
}

}  // namespace
