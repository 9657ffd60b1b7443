// One conversion from a file to a file: the input read by its kind (an image resized
// when asked and mapped to EGA colours), the size checked against the editor's limits
// (or cropped), the output made in memory and written in one piece through the
// machine's file channel. Art read as cells goes to ANSI text cell by cell, and to
// pictures through its pixels.
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "frontends/convert/cells.h"
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_image.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"

namespace {

std::string Lower(std::string s) {
    // The cast matters where char is signed: tolower is undefined for negative values other than
    // EOF, which bytes above 127 would become.
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Only regular files pass, so a directory or a pipe is refused before it is opened. An empty file
// succeeds with no bytes: inserting nothing sets the failure flag on the string stream, not on the
// input, whose state decides the result. A file that can not be opened leaves the input failed and
// gives false.
bool ReadWholeFile(const std::string& name, std::string& bytes) {
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return bool(in) || in.eof();
}

std::string ImageNote(const RgbImage& image, long inexact, const ConvertOptions& options) {
    std::string all = std::to_string(long(image.width) * image.height) + " pixels";
    std::string note;
    if (image.seeThrough > 0)
        note = std::to_string(image.seeThrough) + " of " + all +
               " were transparent or partly so: composed over " +
               (options.background ? "colour " + std::to_string(options.background) : "black");
    if (inexact > 0) {
        // Indexed by DitherUsed(), so the order of the texts must follow the values of Dither.
        static const char* const how[] = {"mapped to the nearest", "dithered (ordered)",
                                          "dithered"};
        note += (note.empty() ? "" : "; ") + std::to_string(inexact) + " of " + all +
                " were not EGA colours: " + how[options.DitherUsed()];
    }
    return note;
}

bool ReadInput(const std::string& name, FileKind kind, FileKind to, const ConvertOptions& options,
               Picture& picture, std::string& error, std::string& note) {
    // The editor's own picture files already hold colour numbers, so they skip the mapping and
    // leave the note as it was; the resizing options are refused here since nothing on this path
    // would apply them.
    if (kind == kKindBitmap || kind == kKindBitplane) {
        if (options.Resized()) {
            error = "--width, --height and --fit are for images (PNG, JPEG, GIF, WebP, BMP, TIFF)";
            return false;
        }
        return ReadPictureFile(name, kind == kKindBitplane, picture, error);
    }
    std::string bytes;
    if (!ReadWholeFile(name, bytes)) {
        error = "can not be read";
        return false;
    }
    RgbImage image;
    if (!ReadImage(bytes, kind, to, options, image, error)) return false;
    // The output kind picks the mapper: ANSI chooses the two pixels of a cell together, because
    // they share one character's colours, while the other outputs map each pixel alone. Both
    // return how many pixels were not exact EGA colours, which ImageNote reports.
    long inexact = to == kKindAnsi ? MapCellsToEga(image.width, image.height, image.rgb,
                                                   options.DitherUsed(), options.ice, picture)
                                   : MapToEga(image.width, image.height, image.rgb,
                                              options.DitherUsed(), picture);
    note = ImageNote(image, inexact, options);
    return true;
}

// The picture within the largest size of the output; cropped to its top left when
// asked, else refused.
bool FitSize(Picture& picture, int maxWidth, int maxHeight, bool crop, const char* what,
             std::string& error) {
    // Both limits are inclusive, and a picture that fits is left untouched even when cropping was
    // asked for.
    if (picture.width <= maxWidth && picture.height <= maxHeight) return true;
    if (!crop) {
        error = std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " is larger than " + what + " can be (" + std::to_string(maxWidth) + " x " +
                std::to_string(maxHeight) + "); --crop keeps the top left";
        return false;
    }
    // Each side is cut only if it is too long: with a limit of 640 x 350, a picture of 1000 x 50
    // becomes 640 x 50. The rows are copied pixel by pixel because the row length changes. Keeping
    // the top left also keeps even rows even, so pixel pairs chosen for ANSI cells stay together.
    Picture part;
    part.width = std::min(picture.width, maxWidth);
    part.height = std::min(picture.height, maxHeight);
    for (int y = 0; y < part.height; y++)
        for (int x = 0; x < part.width; x++) part.pixels.push_back(uint8_t(picture.At(x, y)));
    picture = part;
    return true;
}

}  // namespace

// Takes the word with or without one leading dot and in either case, so ".PNG" and "png" agree.
// The bitplane flag decides only what "pic" means; "pib" is bitplane regardless.
FileKind KindOfWord(const std::string& word, bool bitplane) {
    std::string w = Lower(word);
    if (!w.empty() && w[0] == '.') w.erase(0, 1);
    if (w == "png") return kKindPng;
    if (w == "ans" || w == "asc" || w == "diz" || w == "nfo") return kKindAnsi;
    if (w == "pic") return bitplane ? kKindBitplane : kKindBitmap;
    if (w == "pib") return kKindBitplane;
    for (const char* image : {"jpg", "jpeg", "gif", "webp", "bmp", "tif", "tiff"})
        if (w == image) return kKindImage;
    if (w == "xb") return kKindXbin;
    if (w == "bin") return kKindBin;
    return kKindUnknown;
}

FileKind KindOfName(const std::string& name, bool bitplane) {
    size_t dot = name.rfind('.'), slash = name.rfind('/');
    // A dot before the last slash belongs to a directory: "art.d/readme" has no extension, while
    // "a.b/c.tar.png" gives "png". A name ending in a dot passes an empty word on, which comes
    // back as unknown.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return kKindUnknown;
    return KindOfWord(name.substr(dot + 1), bitplane);
}

// Not a full inverse of KindOfWord: "nfo", "diz" and "asc" all come back as "ans", and kKindImage
// gives an empty string because it covers several formats.
std::string ExtensionOf(FileKind kind) {
    switch (kind) {
    case kKindPng: return "png";
    case kKindAnsi: return "ans";
    case kKindBitmap: return "pic";
    case kKindBitplane: return "pib";
    case kKindXbin: return "xb";
    case kKindBin: return "bin";
    default: return "";
    }
}

namespace {

// Always false, so a caller can put the file's name before the reason and fail in a single return
// statement.
bool Named(const std::string& name, std::string& error) {
    error = name + ": " + error;
    return false;
}

bool IsArt(FileKind kind) { return kind == kKindAnsi || kind == kKindXbin || kind == kKindBin; }

// The options that do not fit the kinds of the input and the output, or "".
std::string MisfitOptions(FileKind from, FileKind to, const ConvertOptions& o) {
    // The first misfit found is the one reported, and later tests lean on earlier ones: once the
    // first has passed, --small, --tag, --utf8 and --truecolor can be set only when the output is
    // ANSI.
    bool art = IsArt(from), ansi = to == kKindAnsi;
    if (!ansi && (o.small || o.tag || o.sauce || o.utf8 || o.truecolor))
        return "--small, --tag, --sauce, --utf8 and --truecolor are for ANSI output";
    // Art turned into a picture may still have --ice, since ReadArt hands it to the reader.
    if (!ansi && !art && o.ice) return "--ice is for ANSI output and art read";
    if ((art || o.utf8 || o.truecolor) && (o.small || o.tag))
        return "--small and --tag are the picture converter's (art is written cell by cell)";
    if (o.columns > 0 && from != kKindAnsi && from != kKindBin)
        return "--columns is for ANSI and BIN art read";
    if (o.fromLine > 0 && !art) return "--from is for ANSI, XBin and BIN art read";
    if (art && o.Resized())
        return "--width, --height and --fit are for images (PNG, JPEG, GIF, WebP, BMP, TIFF)";
    return "";
}

// Art of the kind as cells, from the first line asked for on.
bool ReadArt(const std::string& name, FileKind kind, const ConvertOptions& options,
             bool toAnsi, CellGrid& grid, std::string& error, std::string& note) {
    struct stat st;
    std::string bytes;
    // The size is tested before the read so that an oversized file is never loaded into memory. A
    // failed stat falls through to ReadWholeFile, which refuses the file with its own reason.
    if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kArtMaxFileBytes) {
        error = ArtErrorText(ArtError::kFileTooLarge);
        return false;
    }
    if (!ReadWholeFile(name, bytes)) {
        error = "can not be read";
        return false;
    }
    ArtOptions art;
    art.columns = options.columns;
    art.ice = options.ice;
    // The tag is dropped only on the way to a picture; ANSI output keeps it.
    art.dropEditorTag = !toAnsi;
    ArtError e = kind == kKindXbin ? ReadXbin(bytes, art, grid)
                 : kind == kKindBin ? ReadBin(bytes, art, grid)
                                    : ReadAnsi(bytes, art, grid, note);
    if (e != ArtError::kNone) {
        error = ArtErrorText(e);
        return false;
    }
    if (options.fromLine == 0) return true;
    if (options.fromLine >= grid.height) {
        error = "has " + std::to_string(grid.height) + " lines, none from line " +
                std::to_string(options.fromLine + 1);
        return false;
    }
    // Cells lie row by row, so whole lines come off the front: fromLine 10 at width 80 removes 800
    // cells. The height must shrink with them, as later steps and the SAUCE record take it from
    // the grid.
    grid.cells.erase(grid.cells.begin(), grid.cells.begin() + size_t(options.fromLine) * grid.width);
    grid.height -= options.fromLine;
    return true;
}

// The cells as ANSI text with a SAUCE record when one was asked for, when the art came
// with one, or when a reader needs one: for a width that is not 80, or for bright
// backgrounds written as blink (the iCE flag).
std::string AnsiOfArt(const CellGrid& grid, const ConvertOptions& options, std::string& note) {
    CellStyle style{options.utf8, options.truecolor};
    long unwritable = 0;
    std::string text = AnsiOfCells(grid, style, unwritable);
    if (unwritable > 0)
        note = std::to_string(unwritable) +
               " cells of characters 9, 10, 13, 26 or 27, which ANSI text can not carry, "
               "were written as blanks";
    // With 24-bit colours the iCE flag is never needed. For UTF-8 text no record is added on the
    // art's account, but an explicit --sauce still adds one.
    bool bright = !options.truecolor && HasBrightBackground(grid);
    bool needed = !options.utf8 && (grid.sauce.present || grid.width != 80 || bright);
    if (!options.sauce && !needed) return text;
    ConvertOptions record = options;
    // The flag in the record follows what the cells hold, not the --ice option, so it is set here
    // on a copy of the options.
    record.ice = bright;
    // Without --sauce the record repeats the art's own title, author and group; with it the fields
    // given by the user replace all three, even those left empty.
    if (!options.sauce)
        record.title = grid.sauce.title, record.author = grid.sauce.author,
        record.group = grid.sauce.group;
    // The size is taken before the record is appended, since the record stores the length of the
    // text alone.
    return text + SauceRecord(record, long(text.size()), grid.width, grid.height, Today());
}

bool MakeOutput(const CellGrid& grid, FileKind to, const ConvertOptions& options,
                std::string& bytes, std::string& error, std::string& note) {
    if (to == kKindAnsi) {
        bytes = AnsiOfArt(grid, options, note);
        return true;
    }
    Picture picture = PixelsOfCells(grid);
    if (to == kKindPng) return EncodePng(picture, bytes, error);
    // Only picture files have a size limit here; PNG has already returned above with the art at
    // full size.
    if (!FitSize(picture, kPictureMaxWidth, kPictureMaxHeight, options.crop, "a picture file",
                 error))
        return false;
    if (PictureFileBytes(picture, to == kKindBitplane, bytes)) return true;
    error = "the picture file could not be made";
    return false;
}

bool ConvertArt(const std::string& in, FileKind from, const std::string& out, FileKind to,
                const ConvertOptions& options, std::string& error, std::string& note) {
    CellGrid grid;
    if (!ReadArt(in, from, options, to == kKindAnsi, grid, error, note)) return Named(in, error);
    // AnsiOfArt assigns its note instead of appending, so it gets a string of its own; otherwise
    // it would overwrite what ReadAnsi had reported. The two are joined with "; " afterwards.
    std::string bytes, more;
    if (!MakeOutput(grid, to, options, bytes, error, more)) return Named(in, error);
    if (!more.empty()) note += (note.empty() ? "" : "; ") + more;
    // Named runs only when the write fails, and its false becomes the result. Reading and encoding
    // are finished by now, so a failure in either never gets as far as writing the output.
    return WriteOutput(out, bytes, error) || Named(out, error);
}

// A picture as ANSI text: the editor's converter, or cells of half blocks for UTF-8
// and 24-bit colours.
std::string AnsiOfPicture(const Picture& picture, const ConvertOptions& options) {
    if (!options.utf8 && !options.truecolor) return AnsiFileOf(picture, options);
    CellGrid grid = CellsOfPicture(picture, options.ice || options.truecolor);
    long unwritable;
    std::string text = AnsiOfCells(grid, CellStyle{options.utf8, options.truecolor}, unwritable);
    // Unlike AnsiOfArt, a picture gets a record only when --sauce asks for it, whatever its width.
    if (!options.sauce) return text;
    return text + SauceRecord(options, long(text.size()), grid.width, grid.height, Today());
}

// The conversion; a failure's reason starts with the name of the file it concerns.
bool Convert(const std::string& in, const std::string& out, const ConvertOptions& options,
             std::string& error, std::string& note) {
    FileKind from = KindOfName(in, options.bitplane);
    // "-" has no extension to judge by, so it stands for ANSI text. The bitplane flag applies to
    // both names, so "a.pic" to "b.pic" reads and writes the same kind.
    FileKind to = out == "-" ? kKindAnsi : KindOfName(out, options.bitplane);
    if (from == kKindUnknown) {
        error = in + ": unknown kind of file (.png, .jpg, .gif, .webp, .bmp, .tif, .pic, .pib, "
                     ".ans, .asc, .diz, .nfo, .xb, .bin)";
        return false;
    }
    if (to == kKindUnknown || to == kKindImage || to == kKindXbin || to == kKindBin) {
        error = out + (to == kKindImage  ? ": JPEG, GIF, WebP, BMP and TIFF are read, not written"
                       : to == kKindUnknown ? ": unknown kind of file (.png, .ans, .pic, .pib)"
                                            : ": XBin and BIN files are read, not written");
        return false;
    }
    // Checked once both kinds are known and before any file is opened, so a wrong combination of
    // options costs no work.
    std::string misfit = MisfitOptions(from, to, options);
    if (!misfit.empty()) {
        error = out + ": " + misfit;
        return false;
    }
    // Comes after the refusals and before any reading or encoding, so a rejected request leaves
    // the machine alone and each accepted one starts from a reset.
    ResetMachine();
    if (IsArt(from)) return ConvertArt(in, from, out, to, options, error, note);
    Picture picture;
    if (!ReadInput(in, from, to, options, picture, error, note)) return Named(in, error);
    std::string bytes;
    switch (to) {
    case kKindAnsi:
        // The size is measured after ReadInput, so an image that was resized to fit passes, and
        // cropping works on colours already mapped.
        if (!FitSize(picture, kAnsiMaxWidth, kAnsiMaxHeight, options.crop, "an ANSI picture",
                     error))
            return Named(in, error);
        bytes = AnsiOfPicture(picture, options);
        break;
    case kKindPng:
        if (!EncodePng(picture, bytes, error)) return Named(out, error);
        break;
    // Only the two picture file kinds arrive here, the others having been refused above; a new
    // output kind needs its own case or it would be written as a bitmap.
    default:
        if (!FitSize(picture, kPictureMaxWidth, kPictureMaxHeight, options.crop,
                     "a picture file", error))
            return Named(in, error);
        if (!PictureFileBytes(picture, to == kKindBitplane, bytes)) {
            error = "the picture file could not be made";
            return Named(out, error);
        }
    }
    return WriteOutput(out, bytes, error) || Named(out, error);
}

}  // namespace

bool ConvertFile(const std::string& in, const std::string& out, const ConvertOptions& options,
                 std::string& error, std::string& note) {
    // The reason is gathered in a local string so that the caller's error changes only on failure.
    // The note is passed straight through and may be filled even when the conversion fails later,
    // for example when a mapped image turns out too large.
    std::string why;
    if (!Convert(in, out, options, why, note)) {
        error = why;
        return false;
    }
    return true;
}
