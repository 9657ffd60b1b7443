// pixmonger-convert: the command line. One input and one output, or several inputs
// with --to and an output beside each; one line on standard error for every failure,
// a progress line for more than a few files, status 1 when any file failed. No output
// is written over an input of the run or over an output it wrote before.
#include <cstdio>
#include <string>
#include <vector>
#include "core/editor_state.h"
#include "frontends/convert/batch.h"
#include "frontends/convert/cells.h"
#include "frontends/convert/convert.h"

namespace {

// Reads the arguments into one ConvertOptions and a list of input and output pairs, and leaves the
// converting to RunBatch. main goes through argv once; an argument is tried against main's own
// options, then ParseImageOption, then ParseArtOption, and what none of them takes is a name or an
// unknown option. The parsers share the index i and move it onto a value they use up. A mistake in
// the arguments returns through Usage before RunBatch starts. The word given to --to is resolved
// after the loop, when all options are known.
const char* const kUsage =
    "Usage: pixmonger-convert IN OUT [options]\n"
    "       pixmonger-convert --to KIND IN... [options]\n"
    "       pixmonger-convert --help | --version\n"
    "\n"
    "Converts between PNG, Pixmonger picture files and ANSI art, with the editor's own\n"
    "converters, so an ANSI file is byte for byte what the editor's Glyphate writes;\n"
    "reads photos and drawings too. The kind of a file is told by its extension, in\n"
    "any case:\n"
    "  .png   PNG (written as 8-bit paletted, the 16 EGA colours)\n"
    "  .jpg .jpeg .gif .webp .bmp .tif .tiff\n"
    "         images, read only (a GIF's first frame)\n"
    "  .ans   ANSI art, CP437 half blocks; read too, as are .asc, .diz and .nfo\n"
    "  .pic   Bitmap picture file (Selector item 1), or Bitplane with --bitplane\n"
    "  .pib   Bitplane picture file (Selector item 2)\n"
    "  .xb    XBin art (read only): palette, font, compression, iCE, 512 characters\n"
    "  .bin   BIN art (read only): 160 columns unless the SAUCE record says otherwise\n"
    "A picture W pixels wide and H tall gives W columns and H/2 lines (rounded up).\n"
    "Images of more than 50,000,000 pixels are refused.\n"
    "Art read becomes pixels the other way round, two a cell: blanks and blocks\n"
    "exactly, other characters the EGA colour nearest to each half of the glyph.\n"
    "ANSI art to ANSI keeps every cell (character and colours), re-encoded. OUT \"-\"\n"
    "writes ANSI to standard output. Art of more than 1000 columns, 100000 lines,\n"
    "8000000 cells or 128 MB is refused.\n"
    "\n"
    "Options:\n"
    "  --to KIND       convert every IN to KIND (png, ans, pic, pib) beside it\n"
    "  --jobs N        N files at a time, each in a process of its own (default: one\n"
    "                  for each processor); what is said comes in the inputs' order\n"
    "  --bitplane      .pic files are Bitplane files\n"
    "  --small         the small converter (default: the fast one)\n"
    "  --tag           the signature line under pictures wider than 40, as the editor\n"
    "  --ice           cells of two bright colours exactly: bright background by blink;\n"
    "                  art read: blink is a bright background whatever SAUCE says\n"
    "  --sauce \"TITLE|AUTHOR|GROUP\"   a SAUCE record after the ANSI text (CP437;\n"
    "                  at most 35, 20 and 20 characters)\n"
    "  --width N       the image resized to N columns (ANSI) or N pixels wide\n"
    "  --height N      the image resized to N lines (ANSI) or N pixels tall\n"
    "  --fit WxH       the largest size inside W x H (columns x lines for ANSI)\n"
    "                  The aspect is kept: a pixel is square for ANSI (half a cell)\n"
    "                  and PNG; for .pic and .pib it has the page's shape (320 x 350\n"
    "                  shown at 4:3). Resampled in linear light (Lanczos 3). Without\n"
    "                  a size an image converts pixel for pixel.\n"
    "  --dither MODE   for colours that are not EGA colours: none (each takes the\n"
    "                  nearest), ordered (8 x 8 Bayer: calm, small files) or\n"
    "                  diffusion (Floyd-Steinberg, for photos); --dither alone is\n"
    "                  diffusion. Default: diffusion when the image is resized (a\n"
    "                  photo), none when it converts pixel for pixel. EGA colours\n"
    "                  always stay exact.\n"
    "  --background N  the EGA colour (0-15) behind transparent pixels (default 0)\n"
    "  --crop          a picture too large keeps its top left (ANSI: 79 x 350,\n"
    "                  picture files: 320 x 350) instead of being refused\n"
    "  --from LINE     art read from text line LINE on (1 the first), for slices\n"
    "  --columns N     ANSI art wraps after column N, BIN art is N wide (default:\n"
    "                  the SAUCE record's width, else 80 for ANSI and 160 for BIN)\n"
    "  --utf8          ANSI written in UTF-8 (CP437's characters) with LF line ends\n"
    "  --truecolor     ANSI colours as 24-bit SGR of the exact EGA values, each line\n"
    "                  setting both colours itself\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "\n"
    "Examples:\n"
    "  pixmonger-convert art.ans art.png                 # ANSI art as a PNG\n"
    "  pixmonger-convert art.xb art.pic --crop --from 176  # a slice as a picture file\n"
    "  pixmonger-convert art.bin art.ans --columns 80    # BIN art 80 wide as ANSI\n"
    "  pixmonger-convert art.ans - --utf8 --truecolor    # any art in a terminal\n"
    "  pixmonger-convert FILE_ID.DIZ - --utf8            # a .diz (.asc, .nfo) too\n"
    "\n"
    "The manual page: man pixmonger-convert\n";

const char* const kVersion = "pixmonger-convert " PIXMONGER_VERSION "\n";

// Gives back 2 so that a caller can print and leave in one return; 1 is kept for files that
// failed. The text goes to standard error, since standard output may be carrying ANSI.
int Usage(const std::string& message) {
    std::fprintf(stderr, "pixmonger-convert: %s\n(pixmonger-convert --help tells more)\n",
                 message.c_str());
    return 2;
}

// Splits at each bar: "A|B" gives title A, author B and an empty group, and a fourth field is
// refused before o is touched. What the fields hold is not judged here; main passes them to
// CheckSauceFields next.
bool ParseSauce(const std::string& text, ConvertOptions& o) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '|') parts.emplace_back();
        else parts.back() += c;
    }
    if (parts.size() > 3) return false;
    parts.resize(3);
    o.sauce = true;
    o.title = parts[0], o.author = parts[1], o.group = parts[2];
    return true;
}

// A whole number from min to max, all of the text.
bool ParseNumber(const std::string& text, int min, int max, int& value) {
    // Digits only, so signs and blanks are refused, and at most six of them, so std::stoi can not
    // overflow an int.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Written even when the range check then fails, so a caller must not go on with value after
    // false.
    value = std::stoi(text);
    return value >= min && value <= max;
}

// "79x40" splits at the x into 79 and 40. A missing side is an empty text and "79x40x2" leaves
// "40x2", both of which ParseNumber refuses.
bool ParseBox(const std::string& text, ConvertOptions& o) {
    size_t x = text.find_first_of("xX");
    return x != std::string::npos && ParseNumber(text.substr(0, x), 1, 99999, o.fitWidth) &&
           ParseNumber(text.substr(x + 1), 1, 99999, o.fitHeight);
}

// A word's place in names becomes the Dither value, so this list and the enum must keep the same
// order. Without a match dither stays as it was, which the bare --dither relies on.
bool ParseDither(const std::string& word, Dither& dither) {
    static const char* const names[] = {"none", "ordered", "diffusion"};
    for (int d = 0; d < 3; d++)
        if (word == names[d]) return dither = Dither(d), true;
    return false;
}

// The options of resizing, dithering and the background; 0 when a is none of them, 1
// when taken, -1 after a usage message.
int ParseImageOption(int argc, char** argv, int& i, ConvertOptions& o, int& status) {
    std::string a = argv[i];
    // Kept apart from the mode, so that a mode asked for can be told from the default one.
    if (a == "--dither" || a.rfind("--dither=", 0) == 0) o.ditherAsked = true;
    if (a == "--dither") {
        o.dither = kDitherDiffusion;
        // The next word is taken only when it names a mode: in "--dither in.jpg out.ans" in.jpg
        // stays an input and the mode is diffusion. A file called none, ordered or diffusion right
        // after the option is read as the mode.
        if (i + 1 < argc && ParseDither(argv[i + 1], o.dither)) i++;
        return 1;
    }
    if (a.rfind("--dither=", 0) == 0) {
        // 9 is the length of "--dither=". After the equals sign the word can not be a file, so an
        // unknown one is an error here.
        if (ParseDither(a.substr(9), o.dither)) return 1;
        status = Usage("--dither takes none, ordered or diffusion");
        return -1;
    }
    if (a != "--width" && a != "--height" && a != "--fit" && a != "--background") return 0;
    if (i + 1 >= argc) {
        status = Usage(a + " needs a value");
        return -1;
    }
    std::string v = argv[++i];
    bool ok = a == "--width"    ? ParseNumber(v, 1, 99999, o.width)
              : a == "--height" ? ParseNumber(v, 1, 99999, o.height)
              : a == "--fit"    ? ParseBox(v, o)
                                : ParseNumber(v, 0, 15, o.background);
    if (!ok) {
        status = Usage(a == "--fit" ? "--fit takes WxH, such as 79x40"
                       : a == "--background" ? "--background takes an EGA colour, 0 to 15"
                                             : a + " takes a number of 1 or more");
        return -1;
    }
    // Tested after each option, so the order they come in does not matter. Each comparison counts
    // as 0 or 1; fitWidth stands for the whole box because ParseBox fills both sides or fails. The
    // same option given twice passes, and the later value holds.
    if ((o.width > 0) + (o.height > 0) + (o.fitWidth > 0) > 1) {
        status = Usage("give one of --width, --height and --fit");
        return -1;
    }
    return 1;
}

// The options of art read and ANSI written; 0 when a is none of them, 1 when taken, -1
// after a usage message.
int ParseArtOption(int argc, char** argv, int& i, ConvertOptions& o, int& status) {
    std::string a = argv[i];
    if (a == "--utf8" || a == "--truecolor") {
        (a == "--utf8" ? o.utf8 : o.truecolor) = true;
        return 1;
    }
    if (a != "--columns" && a != "--from") return 0;
    if (i + 1 >= argc) {
        status = Usage(a + " needs a value");
        return -1;
    }
    std::string v = argv[++i];
    // The limits come from constants but the messages spell them out as 1000 and 100000, so a
    // change to a constant has to be carried into the text here and below.
    if (a == "--columns" && !ParseNumber(v, 1, kArtMaxColumns, o.columns)) {
        status = Usage("--columns takes a number of 1 to 1000");
        return -1;
    }
    if (a == "--from" && !ParseNumber(v, 1, kArtMaxLines, o.fromLine)) {
        status = Usage("--from takes a line of 1 to 100000");
        return -1;
    }
    // --from 176 is kept as 175. ParseNumber writes the value afresh each time, so a repeated
    // --from is not lowered twice.
    if (a == "--from") o.fromLine--;   // counted from 0 inside
    return 1;
}

// The output beside an input: its extension replaced (or added).
std::string Beside(const std::string& in, FileKind kind) {
    // A dot counts only behind the last slash: for a PNG "art.v2/logo" becomes "art.v2/logo.png",
    // while "art.v2.ans" loses just its last extension and becomes "art.v2.png".
    size_t dot = in.rfind('.'), slash = in.rfind('/');
    std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                           ? in
                           : in.substr(0, dot);
    return stem + "." + ExtensionOf(kind);
}

}  // namespace

int main(int argc, char** argv) {
    ConvertOptions options;
    // Arguments that are not options, in order. A lone "-" lands here too, as only longer words
    // with a leading dash are refused as unknown options.
    std::vector<std::string> names;
    std::string to;
    int workers = DefaultJobs();
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(kVersion, stdout);
            return 0;
        } else if (a == "--to" || a == "--sauce") {
            if (i + 1 >= argc) return Usage(a + " needs a value");
            std::string value = argv[++i], error;
            // Only the word is stored, because a --bitplane further on can still change which kind
            // it means.
            if (a == "--to") to = value;
            else if (!ParseSauce(value, options))
                return Usage("--sauce takes \"TITLE|AUTHOR|GROUP\" (no | inside a field)");
            else if (!CheckSauceFields(options, error)) return Usage(error);
        } else if (a == "--jobs") {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], 1, 1024, workers))
                return Usage("--jobs takes a number of 1 to 1024");
            i++;
        } else if (a == "--bitplane") options.bitplane = true;
        else if (a == "--small") options.small = true;
        else if (a == "--tag") options.tag = true;
        else if (a == "--ice") options.ice = true;
        else if (a == "--crop") options.crop = true;
        else if (int status = 0; int taken = ParseImageOption(argc, argv, i, options, status)) {
            // Zero means the option is not of this group and the chain goes on to ParseArtOption;
            // any other result stops it here, and only -1 ends the run, with the status Usage
            // gave.
            if (taken < 0) return status;
        } else if (int status = 0; int taken = ParseArtOption(argc, argv, i, options, status)) {
            if (taken < 0) return status;
        }
        else if (a.size() > 1 && a[0] == '-') return Usage("unknown option " + a);
        else names.push_back(a);
    }
    std::vector<Job> jobs;
    if (!to.empty()) {
        FileKind kind = KindOfWord(to, options.bitplane);
        if (kind == kKindUnknown || kind == kKindImage || kind == kKindXbin || kind == kKindBin)
            return Usage("--to takes png, ans, pic or pib");
        if (names.empty()) return Usage("no input files");
        for (const std::string& in : names) jobs.push_back({in, Beside(in, kind)});
    } else {
        // Exactly two names are needed without --to, so three or more inputs with a forgotten --to
        // are refused instead of one of them being taken for the output.
        if (names.size() != 2) return Usage("give IN and OUT, or --to KIND and the inputs");
        jobs.push_back({names[0], names[1]});
    }
    AllocateBuffers();
    // A result above 0 is folded to 1: on POSIX systems an exit status keeps just its low 8 bits,
    // so 256 would otherwise read as success.
    return RunBatch(jobs, options, workers) > 0 ? 1 : 0;
}
