// pixmonger-convert with art as its input, run as a user runs it: the editor's ANSI
// files through a picture file and back byte for byte, any art to ANSI and back with
// every cell kept (CP437, UTF-8, 24-bit colours), standard output, slices of long
// pieces, and bad art refused in one line.
#include <filesystem>
#include "frontends/convert/cells.h"
#include "tests/ansi_fixture.h"
#include "tests/art_fixture.h"
#include "tests/convert_support.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Checks conversions by their results: a test writes its input into the working folder, runs the
// converter there and compares files, cells, pixels or messages. Round trips go two ways, as bytes
// where the output must equal the input and as cells where only the look must survive. For cells,
// Read loads both files through the converter's own readers and ExpectSameCells sets them side by
// side. Later steps in a test read files that earlier ones left, so their order matters.
class ArtRunTest : public PageTest {
protected:
    // The cells as the converter reads the file.
    CellGrid Read(const std::string& name, int columns = 0, bool ice = false) {
        // The extension alone picks the reader below: .xb and .bin have their own, and any other
        // name is read as ANSI.
        std::string bytes = ReadFile(name), note, ext = fs::path(name).extension();
        ArtOptions options;
        options.columns = columns;
        options.ice = ice;
        CellGrid grid;
        ArtError e = ext == ".xb"    ? ReadXbin(bytes, options, grid)
                     : ext == ".bin" ? ReadBin(bytes, options, grid)
                                     : ReadAnsi(bytes, options, grid, note);
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value. After a failed read the caller still gets the grid, and the comparison goes on
        // with it.
        EXPECT_EQ(e, ArtError::kNone) << name << ": " << ArtErrorText(e);
        return grid;
    }

    // Every cell of a within b shows the same character and colours; b's cells past
    // a's are blanks.
    static void ExpectSameCells(const CellGrid& a, const CellGrid& b, const std::string& what) {
        // The sizes come first because the loop indexes a with b's line numbers. A failed ASSERT
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(a.height, b.height) << what;
        ASSERT_LE(a.width, b.width) << what;
        long wrong = 0;
        for (int l = 0; l < b.height; l++)
            for (int c = 0; c < b.width; c++) {
                const Cell& y = b.At(c, l);
                // Colours are compared through each grid's ega table, not by index, as two
                // palettes may number the same colour differently. The test on a.width also keeps
                // a.At within its line.
                bool same = c < a.width ? a.At(c, l).ch == y.ch && a.ega[a.At(c, l).fg] == b.ega[y.fg] &&
                                              a.ega[a.At(c, l).bg] == b.ega[y.bg]
                                        : y.ch == ' ' && b.ega[y.bg] == 0;
                // Every mismatch is counted but only the first three are printed, so a shifted
                // picture doesn't flood the log.
                if (!same && ++wrong <= 3) ADD_FAILURE() << what << ": cell " << c << " of line " << l;
            }
        EXPECT_EQ(wrong, 0) << what;
    }
};

TEST_F(ArtRunTest, TheEditorsAnsiThroughAPictureFileAndBackByteForByte) {
    DrawPairPage();
    // Colours that an ANSI file without iCE shows as they are: no cell of two bright
    // colours (the converter's --ice files carry those, below). The Selector's box
    // starts at row 1, so its cells are rows 1 and 2, 3 and 4, ...
    for (int y = 1; y < 150; y += 2)
        for (int x = 0; x <= 78; x++)
            if (GetPixel(x, y) > 7 && GetPixel(x, y + 1) > 7) SetPixel(x, y + 1, GetPixel(x, y + 1) - 8);
    // Taken after the loop above has darkened pixels, so the editor and the converter both start
    // from the adjusted page.
    std::string pairs = BitmapFileOf(0, 0, 78, 150);
    struct Variant { const char* item; const char* options; };
    // Each menu item is paired with the converter options that must give the same bytes: the
    // fourth item with --tag, the fifth with --small added.
    for (Variant v : {Variant{"<Down*3><Enter>", "--tag"}, Variant{"<Down*4><Enter>", "--tag --small"}}) {
        HeadlessRun editor = RunHeadless(LoadPairsKeys() + "s<Enter>" + v.item + "OUT.ANS<Enter>",
                                         {{"PXM3.CFG", DefaultConfigText()}, {"PAIRS.PIC", pairs}});
        ASSERT_EQ(editor.exitCode, 0) << editor.output;
        WriteFile("editor.ans", editor.ReadFile("OUT.ANS"));
        for (const char* kind : {"pic", "pib", "png"}) {
            std::string picture = std::string("picture.") + kind;
            ConvertRun in = RunConvert("editor.ans " + picture + " --bitplane");
            ASSERT_EQ(in.status, 0) << in.errors;
            // Status 0 alone would let a warning through, so the error output must be empty too.
            EXPECT_EQ(in.errors, "");
            ConvertRun out = RunConvert(picture + " back.ans --bitplane " + v.options);
            ASSERT_EQ(out.status, 0) << out.errors;
            // EXPECT_TRUE on the comparison keeps a failure from dumping two binary files into the
            // log.
            EXPECT_TRUE(ReadFile("back.ans") == ReadFile("editor.ans")) << v.options << " via " << kind;
        }
    }
}

TEST_F(ArtRunTest, TheConvertersIceFilesBringBackEveryPixel) {
    DrawPairPage();
    // Corners are inclusive, so this is 61 x 100 pixels: an even height, which fills 50 text lines
    // of two pixels each. The page keeps its pairs of two bright colours here.
    WriteFile("pairs.pic", BitmapFileOf(0, 0, 60, 99));
    for (const char* variant : {"", "--small"}) {
        ASSERT_EQ(RunConvert(std::string("pairs.pic ice.ans --ice --sauce 'Pairz||' ") + variant).status, 0);
        ASSERT_EQ(RunConvert("ice.ans back.pic").status, 0) << "the SAUCE record's iCE flag";
        EXPECT_TRUE(ReadFile("back.pic") == ReadFile("pairs.pic")) << variant;
        // No SAUCE record this time, so nothing in the file says iCE and the reading run has to be
        // given --ice itself.
        ASSERT_EQ(RunConvert(std::string("pairs.pic plain.ans --ice ") + variant).status, 0);
        ASSERT_EQ(RunConvert("plain.ans back.pib --ice").status, 0);
        // The detour through PIB ends in a PIC again, so that the bytes can be compared with the
        // first file.
        ASSERT_EQ(RunConvert("back.pib back.pic").status, 0);
        EXPECT_TRUE(ReadFile("back.pic") == ReadFile("pairs.pic")) << "--ice when reading";
    }
}

TEST_F(ArtRunTest, AnyArtToAnsiKeepsEveryCell) {
    for (const auto& e : fs::recursive_directory_iterator("/usr/share/doc/ansilove/examples"))
        if (e.path().extension() == ".ans") fs::copy_file(e.path(), e.path().filename());
    // The length 16 is needed because of the \x00: without it the string would end after 14
    // characters and lose both 0 and 0x18. The literal is split before "Aw." since the A would
    // otherwise be read as another hex digit of \xb2.
    const std::string mixed("  \xdb\xdc\xdf\xb0\xb1\xb2" "Aw.\x01\x7f\xff\x00\x18", 16);
    XbinParts x;
    // Read is given no column count for CP437 output, so the width of 90 has to come back from
    // out.ans itself.
    x.width = 90, x.height = 7, x.flags = 8, x.compressed = true;
    x.cells = SomeCells(90 * 7, mixed, 4);
    WriteFile("wide.xb", XbinBytes(x));
    // For BIN art SAUCE keeps half the width in its file type byte: 20 stands for 40 columns. The
    // last argument sets the iCE flag.
    WriteFile("forty.bin", BinBytes(SomeCells(40 * 9, mixed, 8)) + SauceBytes(5, 20, 0, 0, 1));
    WriteFile("blink.bin", BinBytes(SomeCells(160 * 2, mixed, 6)));
    // Re-encoded with CR LF its 128 bytes start like a SAUCE record: it gets a real one.
    WriteFile("sauce-like.ans", "SAUCE" + std::string(121, '0') + "\n");
    // The flag is 0 here, so the 5 in the second line means blink and not a bright background.
    WriteFile("narrow.ans", "\x1b[1;33;44mNarrow\x1b[0m\r\n\x1b[5;41mblink\r\n" + SauceBytes(1, 1, 20, 2, 0));
    std::vector<std::string> inputs;
    // The names are gathered before the first out.ans exists, so the output is not taken for an
    // input.
    for (const auto& e : fs::directory_iterator(".")) inputs.push_back(e.path().filename());
    // A directory is listed in no fixed order; sorting makes the runs repeatable.
    std::sort(inputs.begin(), inputs.end());
    // Five files are made above, so at least five must have come from the package.
    ASSERT_GE(inputs.size(), 10u);
    struct Style { const char* options; bool utf8; };
    for (const std::string& in : inputs)
        for (Style s : {Style{"", false}, Style{"--truecolor", false}, Style{"--utf8", true},
                        Style{"--utf8 --truecolor", true}}) {
            std::string what = in + " " + s.options;
            ConvertRun run = RunConvert("'" + in + "' out.ans " + s.options);
            ASSERT_EQ(run.status, 0) << what << ": " << run.errors;
            // Read afresh for each style, because the UTF-8 styles change the characters 0 in this
            // copy.
            CellGrid original = Read(in);
            // UTF-8 goes to terminals, which wrap a full line only when more follows, and
            // has no SAUCE record: read back wider than the art, in iCE colours, and
            // with its characters 0 as blanks.
            CellGrid back = Read("out.ans", s.utf8 ? kArtMaxColumns : 0, s.utf8);
            if (s.utf8)
                for (Cell& c : original.cells) c.ch = c.ch == 0 ? ' ' : c.ch;
            // The order of the arguments matters: only the second grid may be wider, with blanks
            // in the extra columns.
            ExpectSameCells(original, back, what);
            std::string out = ReadFile("out.ans");
            bool truecolor = std::string(s.options).find("truecolor") != std::string::npos;
            EXPECT_TRUE(!s.utf8 || out.find('\r') == std::string::npos) << what << ": LF line ends";
            EXPECT_TRUE(!truecolor || out.find("\x1b[5") == std::string::npos) << what << ": no blink";
            // Without this, a run that wrote nothing could pass on the output of the one before.
            fs::remove("out.ans");
        }
}

TEST_F(ArtRunTest, TerminalsGetUtf8And24BitColoursOnStandardOutput) {
    // The record gives 80 columns and the iCE flag. Hence the padding expected below: 3 cells and
    // 77 blanks in the first line, 1 and 79 in the second. Colour 33 is brown (170,85,0) until the
    // 1 makes it yellow (255,255,85).
    WriteFile("art.ans", "\x1b[0;33m\xdf\x1b[1;44m\xdb\xb0\r\n\x1b[0;5;40m \r\n" + SauceBytes(1, 1, 80, 2, 1));
    ASSERT_EQ(std::system((std::string(CONVERT_BIN) + " art.ans - --utf8 --truecolor >shown 2>errors").c_str()), 0);
    EXPECT_EQ(ReadFile("errors"), "");
    // Each line sets both colours at its start, the exact EGA values: brown stays brown,
    // the blink of the iCE record is a bright background.
    // The whole width is painted, so no cell shows the terminal's own background.
    EXPECT_EQ(ReadFile("shown"),
              "\x1b[38;2;170;85;0;48;2;0;0;0m\xe2\x96\x80"
              "\x1b[38;2;255;255;85;48;2;0;0;170m\xe2\x96\x88\xe2\x96\x91"
              "\x1b[38;2;170;170;170;48;2;0;0;0m" + std::string(77, ' ') + "\x1b[0m\n"
              "\x1b[38;2;170;170;170;48;2;85;85;85m \x1b[48;2;0;0;0m" + std::string(79, ' ') +
              "\x1b[0m\n");
    ASSERT_EQ(std::system((std::string(CONVERT_BIN) + " art.ans - >cp437 2>errors").c_str()), 0);
    std::string cp437 = ReadFile("cp437");
    // The text ends at the 0x1A that stands before the SAUCE record. Unlike the UTF-8 output,
    // these lines are not padded to the full width.
    EXPECT_EQ(cp437.substr(0, cp437.find('\x1a')),
              "\x1b[33m\xdf\x1b[1;44m\xdb\xb0\x1b[0m\r\n\x1b[5m \x1b[0m\r\n")
        << "CP437 and SGR colours, blink for the bright background";
    EXPECT_EQ(cp437.substr(cp437.size() - 128, 5), "SAUCE") << "with the iCE flag";
    // Byte 105 of the 128-byte record holds the flags, and its lowest bit is iCE.
    EXPECT_EQ(cp437[cp437.size() - 128 + 105], 1);
}

TEST_F(ArtRunTest, PicturesGoToTerminalsAsHalfBlocks) {
    DrawPairPage();
    // Two cells of one text line: red over red, which becomes a blank on red, and 15 over 9, which
    // becomes an upper half block in white on bright blue.
    SetPixel(0, 0, 4), SetPixel(0, 1, 4), SetPixel(1, 0, 15), SetPixel(1, 1, 9);
    WriteFile("two.pic", BitmapFileOf(0, 0, 1, 1));
    ASSERT_EQ(std::system((std::string(CONVERT_BIN) + " two.pic - --utf8 --truecolor >shown").c_str()), 0);
    EXPECT_EQ(ReadFile("shown"), "\x1b[38;2;170;0;0;48;2;170;0;0m \x1b[38;2;255;255;255;48;2;85;85;255m"
                                 "\xe2\x96\x80\x1b[0m\n")
        << "two bright colours exactly in 24-bit colours";
    // With the 16 SGR colours the background 9 loses its bright bit: 9 - 8 = 1, which is code 44.
    ASSERT_EQ(std::system((std::string(CONVERT_BIN) + " two.pic - --utf8 >shown").c_str()), 0);
    EXPECT_EQ(ReadFile("shown"), "\x1b[31;41m \x1b[1;37;44m\xe2\x96\x80\x1b[0m\n")
        << "without iCE the bright background shows dark";
}

TEST_F(ArtRunTest, LongPiecesAsPicturesInSlices) {
    std::string art;
    // A block and up to three digits make 4 columns, and 400 lines make 800 pixel rows. The colour
    // repeats every 8 lines, so the first pixel of a slice tells where it began.
    for (int l = 0; l < 400; l++) art += "\x1b[" + std::to_string(30 + l % 8) + "m\xdb" + std::to_string(l) + "\r\n";
    WriteFile("long.ans", art);
    ConvertRun refused = RunConvert("long.ans long.pic");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors.rfind("pixmonger-convert: long.ans: 4 x 800 is larger than a picture file can be", 0), 0u)
        << refused.errors;
    ASSERT_EQ(RunConvert("long.ans whole.png").status, 0) << "PNG of any height";
    ASSERT_EQ(RunConvert("long.ans top.pic --crop").status, 0);
    // --from counts from 1, so 176 is l = 175, and 175 % 8 = 7 gives code 37, EGA colour 7. The
    // crop keeps 350 rows, which are 175 lines.
    ASSERT_EQ(RunConvert("long.ans slice.pic --crop --from 176").status, 0);
    ASSERT_EQ(RunConvert("long.ans end.pic --from 351").status, 0) << "the last 50 lines fit";
    struct Expect { const char* file; int height, firstColour; };
    for (Expect e : {Expect{"top.pic", 350, 0}, Expect{"slice.pic", 350, 7 /* line 175 */},
                     Expect{"end.pic", 100, 3 /* line 350 */}}) {
        // Converted once more to PNG, so that one decoder serves to check the height and the first
        // pixel.
        ASSERT_EQ(RunConvert(std::string(e.file) + " check.png").status, 0);
        int w, h;
        std::vector<uint8_t> rgb;
        std::string error;
        ASSERT_TRUE(DecodePng(ReadFile("check.png"), w, h, rgb, error)) << error;
        EXPECT_EQ(h, e.height) << e.file;
        uint32_t first = kEgaPalette[e.firstColour];
        EXPECT_EQ(rgb[0] << 16 | rgb[1] << 8 | rgb[2], first) << e.file;
    }
    // One past the last line, the smallest start that has nothing to show.
    ConvertRun past = RunConvert("long.ans x.png --from 401");
    EXPECT_EQ(past.errors, "pixmonger-convert: long.ans: has 400 lines, none from line 401\n");
}

TEST_F(ArtRunTest, BadArtAndMisfitOptionsGiveOneLine) {
    XbinParts x;
    x.width = 4, x.height = 2, x.cells = SomeCells(8, "ab", 1);
    std::string xb = XbinBytes(x);
    struct Case { const char* in; std::string bytes; std::string args; const char* error; int status; };
    const Case cases[] = {
        {"cut.xb", xb.substr(0, xb.size() - 3), "x.png", "cut.xb: damaged XBin file (cut short in its image)", 1},
        {"odd.bin", "abc", "x.png", "odd.bin: damaged BIN file (it ends inside a cell)", 1},
        {"deep.ans", "\x1b[999999999Bx", "x.png", "deep.ans: longer than 100000 lines, the most that is read", 1},
        {"empty.nfo", "", "x.png", "empty.nfo: holds no characters", 1},
        {"ok.ans", "ok", "x.xb", "x.xb: XBin and BIN files are read, not written", 1},
        {"ok.ans", "ok", "x.ans --small", "x.ans: --small and --tag are the picture converter's", 1},
        {"ok.ans", "ok", "x.png --utf8", "x.png: --small, --tag, --sauce, --utf8 and --truecolor are for ANSI output", 1},
        {"ok.xb", xb, "x.png --columns 40", "x.png: --columns is for ANSI and BIN art read", 1},
        {"ok.ans", "ok", "x.png --columns 1001", "--columns takes a number of 1 to 1000", 2},
        {"ok.ans", "ok", "x.png --from 0", "--from takes a line of 1 to 100000", 2},
        {"ok.ans", "ok", "x.ans --sauce '" + std::string(36, 't') + "'", "--sauce: the title is longer than 35 characters", 2},
    };
    for (const Case& c : cases) {
        WriteFile(c.in, c.bytes);
        // The inner brackets make a std::string first; two plain character pointers can't be
        // added.
        ConvertRun run = RunConvert(c.in + (" " + c.args));
        EXPECT_EQ(run.status, c.status) << c.in << " " << c.args;
        // rfind from position 0 matches only at the start, so the message may go on after the
        // expected text.
        EXPECT_EQ(run.errors.rfind(std::string("pixmonger-convert: ") + c.error, 0), 0u) << run.errors;
        // A refused run must leave no output file, not even a partial one.
        EXPECT_FALSE(HasFile("x.png") || HasFile("x.ans")) << c.in << " " << c.args;
    }
}

TEST_F(ArtRunTest, VersionAndHelp) {
    ASSERT_EQ(std::system((std::string(CONVERT_BIN) + " --version >out").c_str()), 0);
    EXPECT_EQ(ReadFile("out"), "pixmonger-convert " PIXMONGER_VERSION "\n");
    ASSERT_EQ(std::system((std::string(CONVERT_BIN) + " --help >out").c_str()), 0);
    std::string help = ReadFile("out");
    // The limits named in the help are the ones that the refusals above enforce.
    for (const char* word : {".xb", ".bin", ".asc", "--utf8", "--truecolor", "--columns", "--from",
                             "1000 columns", "100000 lines", "art.ans - --utf8 --truecolor"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
