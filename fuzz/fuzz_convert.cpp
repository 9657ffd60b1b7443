// libFuzzer target for the converter's readers: PNGs, Bitmap and Bitplane picture files,
// and ANSI, XBin and BIN art from outside. The first byte picks the reader (and, for
// art, --ice and a width); nothing may crash or pass the readers' limits. What is read
// must be a picture of EGA colours within the screen that converts to ANSI, or cells
// that become pixels and come back from their ANSI text cell for cell. From 0xF0 on the
// first byte picks images of every kind through libvips, resized to a few columns when
// its low bits say, mapped a cell at a time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "core/editor_state.h"
#include "frontends/convert/cells.h"
#include "frontends/convert/convert.h"
#include "frontends/convert/convert_image.h"
#include "tests/support/test_host.h"

namespace {

std::string folder;   // where the picture files are written, removed at the end

void RemoveFolder() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckPicture(const Picture& p, int maxWidth, int maxHeight) {
    Check(p.width >= 1 && p.height >= 1 && p.width <= maxWidth && p.height <= maxHeight);
    Check(p.pixels.size() == size_t(p.width) * p.height);
    for (uint8_t c : p.pixels) Check(c < 16);
}

void FuzzPng(const std::string& bytes, int flags) {
    int w, h;
    std::vector<uint8_t> rgb;
    std::string error;
    Picture picture;
    if (!DecodePng(bytes, w, h, rgb, error)) return;
    MapToEga(w, h, rgb, Dither(flags % 3), picture);
    Check(picture.pixels.size() == size_t(w) * h);
}

void FuzzImage(const std::string& bytes, int flags) {
    ConvertOptions options;
    options.width = flags & 3 ? 8 * (flags & 3) : 0;
    RgbImage image;
    std::string error;
    if (!ReadImage(bytes, kKindImage, kKindAnsi, options, image, error)) return;
    Check(image.width >= 1 && image.height >= 1 &&
          image.rgb.size() == size_t(image.width) * image.height * 3);
    if (image.width > kAnsiMaxWidth || image.height > kAnsiMaxHeight) return;
    Picture picture;
    MapCellsToEga(image.width, image.height, image.rgb, Dither(flags / 4 % 3), flags & 8,
                  picture);
    CheckPicture(picture, kAnsiMaxWidth, kAnsiMaxHeight);
}

void FuzzPictureFile(const std::string& bytes, bool planes, bool ice) {
    std::string name = folder + "/fuzz.pic";
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    Picture picture;
    std::string error;
    if (!ReadPictureFile(name, planes, picture, error)) return;
    CheckPicture(picture, 640, 350);
    if (picture.width <= kAnsiMaxWidth) {
        ConvertOptions options;
        options.ice = ice;
        Check(!AnsiFileOf(picture, options).empty());
    }
}

void CheckGrid(const CellGrid& g) {
    Check(g.width >= 1 && g.width <= kArtMaxColumns && g.height >= 1 && g.height <= kArtMaxLines);
    Check(long(g.width) * g.height <= kArtMaxCells);
    Check(g.cells.size() == size_t(g.width) * g.height && g.used <= g.width);
    Check(g.font.empty() || g.font.size() == size_t(256) * g.fontHeight ||
          g.font.size() == size_t(512) * g.fontHeight);
    for (const Cell& c : g.cells) Check(c.fg < 16 && c.bg < 16 && c.set <= (g.font.size() > 256u * g.fontHeight));
}

// The grid's ANSI text read back: every cell as it was, its character a blank where
// ANSI text can not carry it. (CP437 text that happens to be UTF-8 with block or box
// characters, or to start with a byte-order mark, is read as UTF-8: not checked.)
void CheckAnsiOfCells(const CellGrid& g) {
    long unwritable;
    std::string text = AnsiOfCells(g, CellStyle{}, unwritable);
    if (LooksLikeUtf8(text)) return;
    CellGrid back;
    std::string note;
    ArtOptions options;
    options.columns = std::max(80, g.width);
    options.ice = true;
    Check(ReadAnsi(text, options, back, note) == ArtError::kNone);
    Check(back.height == g.height);
    for (int l = 0; l < g.height; l++)
        for (int c = 0; c < g.width; c++) {
            const Cell &a = g.At(c, l), &b = back.At(c, l);
            int ch = a.ch == 9 || a.ch == 10 || a.ch == 13 || a.ch == 26 || a.ch == 27 ? ' ' : a.ch;
            Check(b.ch == ch && back.ega[b.fg] == g.ega[a.fg] && back.ega[b.bg] == g.ega[a.bg]);
        }
}

void FuzzArt(const std::string& bytes, int reader, int flags) {
    ArtOptions options;
    options.ice = flags & 1;
    options.columns = flags & 2 ? 40 : 0;
    CellGrid grid;
    std::string note;
    ArtError e = reader == 3 ? ReadAnsi(bytes, options, grid, note)
                 : reader == 4 ? ReadXbin(bytes, options, grid)
                               : ReadBin(bytes, options, grid);
    if (e != ArtError::kNone) return;
    CheckGrid(grid);
    if (grid.cells.size() > 200000) return;   // large art is checked above; keep runs quick
    Picture p = PixelsOfCells(grid);
    Check(p.width == grid.used && p.height == 2 * grid.height);
    for (uint8_t c : p.pixels) Check(c < 16);
    CheckAnsiOfCells(grid);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/pixmonger-fuzz-convert-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    folder = dir;
    std::atexit(RemoveFolder);
    StartTestMachine("", 0);
    AllocateBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    int reader = data[0] % 6, flags = data[0] / 6;
    if (data[0] >= 0xF0) FuzzImage(bytes, data[0]);
    else if (reader == 0) FuzzPng(bytes, flags);
    else if (reader <= 2) FuzzPictureFile(bytes, reader == 2, flags & 1);
    else FuzzArt(bytes, reader, flags);
    return 0;
}
