// pixmonger-convert: PNG, Bitmap and Bitplane picture files and ANSI art converted into
// each other through the editor's own converters and picture files; photos and
// drawings (JPEG, GIF, WebP, BMP, TIFF, PNG) read, resized and mapped to EGA colours;
// ANSI, XBin and BIN art read as cells (cells.h).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// A picture as EGA colour numbers, one byte a pixel, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// kKindImage: JPEG, GIF, WebP, BMP or TIFF, read only.
// kKindXbin, kKindBin: XBin and BIN art, read only.
enum FileKind {
    kKindUnknown, kKindPng, kKindAnsi, kKindBitmap, kKindBitplane, kKindImage, kKindXbin, kKindBin
};

enum Dither { kDitherNone, kDitherOrdered, kDitherDiffusion };

struct ConvertOptions {
    bool bitplane = false;   // .pic names a Bitplane file too
    bool small = false;      // the small converter's escapes
    bool tag = false;        // the signature line, as the editor adds it
    bool ice = false;        // bright backgrounds through blink, iCE flag in SAUCE
    Dither dither = kDitherNone;   // for colours that are not EGA colours, when asked
    bool ditherAsked = false;
    bool crop = false;       // a picture too large keeps its top left
    bool sauce = false;      // a SAUCE record follows the ANSI text
    std::string title, author, group;   // its text fields (CP437 once checked)
    // The size asked for (0: not asked): --width, --height, or --fit's box, in the
    // output's units (cells and lines for ANSI, pixels else).
    int width = 0, height = 0, fitWidth = 0, fitHeight = 0;
    int background = 0;      // the EGA colour behind transparent pixels
    bool Resized() const { return width || height || fitWidth; }
    // Unless asked: diffusion for an image resized (a photo or drawing), none for one
    // converted pixel for pixel (pixel art, where a stray colour stays a single pixel).
    Dither DitherUsed() const {
        return ditherAsked ? dither : Resized() ? kDitherDiffusion : kDitherNone;
    }
    bool utf8 = false;       // ANSI output in UTF-8 with LF line ends
    bool truecolor = false;  // ANSI output in 24-bit colours
    int columns = 0;         // the width of ANSI and BIN art read; 0: the file's
    int fromLine = 0;        // art read from this text line on (0 the first)
};

// The kind a file name stands for: .png, .ans (and .asc, .diz, .nfo), .pic (Bitmap, or
// Bitplane with --bitplane), .pib, .xb, .bin; any case.
FileKind KindOfName(const std::string& name, bool bitplane);
// The extension written for a kind given to --to ("png", "ans", "pic", "pib").
FileKind KindOfWord(const std::string& word, bool bitplane);
std::string ExtensionOf(FileKind kind);

// ---- PNG (libpng) ----
// Decodes a PNG held in memory to RGB; false with the reason in error.
bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgb,
               std::string& error);
// For a paletted PNG: false with the reason when a pixel's index lies beyond the
// palette (decoders show such a pixel black without a word).
bool PngIndicesInPalette(const std::string& bytes, std::string& error);
// An 8-bit paletted PNG of the 16 EGA colours.
bool EncodePng(const Picture& picture, std::string& bytes, std::string& error);

// ---- colours ----
// EGA colours for RGB pixels, each pixel on its own: exact where a pixel is one, else
// the nearest in OKLab, dithered as asked. Returns how many pixels were not EGA colours.
long MapToEga(int width, int height, const std::vector<uint8_t>& rgb, Dither dither,
              Picture& out);
// The same for an ANSI picture: each cell of two pixels gets the pair of colours it can
// show (without ice at most one bright colour) that looks nearest, pixels and mix.
long MapCellsToEga(int width, int height, const std::vector<uint8_t>& rgb, Dither dither,
                   bool ice, Picture& out);

// ---- picture files, on the emulated machine ----
// Reads a Bitmap (planes false) or Bitplane file as the editor loads it; false with
// the reason when it is not such a file.
bool ReadPictureFile(const std::string& name, bool planes, Picture& out, std::string& error);
// The file the editor's Selector saves for a region holding the picture.
bool PictureFileBytes(const Picture& picture, bool planes, std::string& bytes);

// ---- ANSI ----
// The editor's ANSI file for the picture, W columns and H / 2 lines (rounded up), a
// SAUCE record after it when asked for.
std::string AnsiFileOf(const Picture& picture, const ConvertOptions& options);
// The SAUCE record with the EOF byte before it, for a file of fileSize bytes; the text
// fields as CP437 bytes that fit their fields.
std::string SauceRecord(const ConvertOptions& options, long fileSize, int width, int lines,
                        const std::string& date);
// The --sauce fields turned from UTF-8 to CP437 in place; the reason when one is too
// long or holds a character that CP437 lacks.
bool CheckSauceFields(ConvertOptions& options, std::string& error);
// Today as CCYYMMDD.
std::string Today();

// ---- files ----
// Writes the bytes through the machine's file channel (to standard output for "-");
// false with the reason. A failed write leaves no file that was not there before.
bool WriteOutput(const std::string& name, const std::string& bytes, std::string& error);

// ---- the run's guard ----
// No output may land on an input of the run or on an output the run has written,
// whatever name, link or case of letters reaches it: files are told apart by device
// and inode, as the machine's case-blind lookup finds them.
struct FileId {
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
};
struct FileIdHash {
    size_t operator()(const FileId& id) const {
        return std::hash<unsigned long long>()(id.inode * 31 + id.device);
    }
};
struct RunGuard {
    struct Seen {
        std::string in, name;   // the input of the job, and the file's name in it
    };
    // Found by file, so that a batch of any size is looked through in constant time:
    // every input that reaches a file, and the first output written to it.
    std::unordered_map<FileId, std::vector<Seen>, FileIdHash> inputs;
    std::unordered_map<FileId, Seen, FileIdHash> outputs;
};
// Notes the files of every input before anything is written.
void GuardInputs(RunGuard& guard, const std::vector<std::string>& inputs);
// "" when out may be written for in; else why not, naming the files.
std::string GuardOutput(const RunGuard& guard, const std::string& in, const std::string& out);
// Notes the file that the job wrote.
void GuardWritten(RunGuard& guard, const std::string& in, const std::string& out);
// The same three for a caller that has already looked the names up: the file an
// input reaches, the file out reaches now (null: none yet), the file a job wrote as
// name (the output as the lookup found it).
void GuardInputFile(RunGuard& guard, const std::string& in, const FileId& file);
std::string GuardOutputFile(const RunGuard& guard, const std::string& in, const std::string& out,
                            const FileId* file);
void GuardWrittenFile(RunGuard& guard, const std::string& in, const std::string& name,
                      const FileId& file);

// One conversion; false with the reason (naming no file) in error. note gets a remark
// for standard error, such as the count of pixels that were not EGA colours.
bool ConvertFile(const std::string& in, const std::string& out, const ConvertOptions& options,
                 std::string& error, std::string& note);

// The largest image read, in pixels (a larger one is refused before it is decoded).
constexpr long kMostPixels = 50'000'000;

// The largest pictures: the editor's region for ANSI, the page for picture files.
constexpr int kAnsiMaxWidth = 79, kAnsiMaxHeight = 350;
constexpr int kPictureMaxWidth = 320, kPictureMaxHeight = 350;
