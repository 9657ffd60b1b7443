// One conversion from a file to a file: the input read by its kind (an image resized
// when asked and mapped to EGA colours), the size checked against the editor's limits
// (or cropped), the output made in memory and written in one piece through the
// machine's file channel.
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_image.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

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
        static const char* const how[] = {"mapped to the nearest", "dithered (ordered)",
                                          "dithered"};
        note += (note.empty() ? "" : "; ") + std::to_string(inexact) + " of " + all +
                " were not EGA colours: " + how[options.DitherUsed()];
    }
    return note;
}

bool ReadInput(const std::string& name, FileKind kind, FileKind to, const ConvertOptions& options,
               Picture& picture, std::string& error, std::string& note) {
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
    if (picture.width <= maxWidth && picture.height <= maxHeight) return true;
    if (!crop) {
        error = std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " is larger than " + what + " can be (" + std::to_string(maxWidth) + " x " +
                std::to_string(maxHeight) + "); --crop keeps the top left";
        return false;
    }
    Picture part;
    part.width = std::min(picture.width, maxWidth);
    part.height = std::min(picture.height, maxHeight);
    for (int y = 0; y < part.height; y++)
        for (int x = 0; x < part.width; x++) part.pixels.push_back(uint8_t(picture.At(x, y)));
    picture = part;
    return true;
}

}  // namespace

FileKind KindOfWord(const std::string& word, bool bitplane) {
    std::string w = Lower(word);
    if (!w.empty() && w[0] == '.') w.erase(0, 1);
    if (w == "png") return kKindPng;
    if (w == "ans") return kKindAnsi;
    if (w == "pic") return bitplane ? kKindBitplane : kKindBitmap;
    if (w == "pib") return kKindBitplane;
    for (const char* image : {"jpg", "jpeg", "gif", "webp", "bmp", "tif", "tiff"})
        if (w == image) return kKindImage;
    return kKindUnknown;
}

FileKind KindOfName(const std::string& name, bool bitplane) {
    size_t dot = name.rfind('.'), slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return kKindUnknown;
    return KindOfWord(name.substr(dot + 1), bitplane);
}

std::string ExtensionOf(FileKind kind) {
    switch (kind) {
    case kKindPng: return "png";
    case kKindAnsi: return "ans";
    case kKindBitmap: return "pic";
    case kKindBitplane: return "pib";
    default: return "";
    }
}

namespace {

bool Named(const std::string& name, std::string& error) {
    error = name + ": " + error;
    return false;
}

// The conversion; a failure's reason starts with the name of the file it concerns.
bool Convert(const std::string& in, const std::string& out, const ConvertOptions& options,
             std::string& error, std::string& note) {
    FileKind from = KindOfName(in, options.bitplane), to = KindOfName(out, options.bitplane);
    if (from == kKindUnknown || from == kKindAnsi) {
        error = in + (from == kKindAnsi ? ": ANSI files are not read (ansilove renders them)"
                                        : ": unknown kind of file (.png, .jpg, .gif, .webp, "
                                          ".bmp, .tif, .pic, .pib)");
        return false;
    }
    if (to == kKindUnknown || to == kKindImage) {
        error = out + (to == kKindImage ? ": JPEG, GIF, WebP, BMP and TIFF are read, not written"
                                        : ": unknown kind of file (.png, .ans, .pic, .pib)");
        return false;
    }
    if (to != kKindAnsi && (options.small || options.tag || options.ice || options.sauce)) {
        error = out + ": --small, --tag, --ice and --sauce are for ANSI output";
        return false;
    }
    ResetMachine();
    Picture picture;
    if (!ReadInput(in, from, to, options, picture, error, note)) return Named(in, error);
    std::string bytes;
    switch (to) {
    case kKindAnsi:
        if (!FitSize(picture, kAnsiMaxWidth, kAnsiMaxHeight, options.crop, "an ANSI picture",
                     error))
            return Named(in, error);
        bytes = AnsiFileOf(picture, options);
        break;
    case kKindPng:
        if (!EncodePng(picture, bytes, error)) return Named(out, error);
        break;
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
    std::string why;
    if (!Convert(in, out, options, why, note)) {
        error = why;
        return false;
    }
    return true;
}
