// Build tool: rasterises the adapter's three ROM fonts (8x8, 8x14, 8x16) from the
// TrueType copies in fonts-pc into a C++ table, CP437 codes mapped through Unicode.
// Usage: romfontgen <fontdir> <out.cpp>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "../platform/cp437.h"

namespace {

struct FontSource {
    const char* file;     // file in the font folder
    int pixelSize;        // size that gives one font pixel per screen pixel
    int height;           // rows of a character cell
    const char* table;    // name of the emitted table
};

// EGA8 and VGA8 are drawn on a 16-pixel em: EGA8's ascender and descender
// (1100 + 300 of 1600 units) then make exactly 14 rows, VGA8's make 16.
const FontSource kFonts[] = {
    {"Px_IBM_CGA.ttf", 8, 8, "kRomFont8"},
    {"Px_IBM_EGA8.ttf", 16, 14, "kRomFont14"},
    {"Px_IBM_VGA8.ttf", 16, 16, "kRomFont16"},
};

bool Fail(const std::string& what) {
    std::fprintf(stderr, "romfontgen: %s\n", what.c_str());
    return false;
}

// Renders one glyph into rows (bit 7 = left column); false when it leaves the cell.
bool RenderGlyph(FT_Face face, const FontSource& font, int baseline, int code,
                 uint8_t* rows) {
    std::memset(rows, 0, font.height);
    uint32_t u = kCp437Unicode[code];
    if (u == 0) return true;
    FT_UInt index = FT_Get_Char_Index(face, u);
    if (index == 0) {
        std::fprintf(stderr, "romfontgen: %s has no U+%04X (code %d); left empty\n",
                     font.file, u, code);
        return true;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        return Fail("cannot render code " + std::to_string(code));
    const FT_Bitmap& bm = face->glyph->bitmap;
    int top = baseline - face->glyph->bitmap_top;
    int left = face->glyph->bitmap_left;
    for (unsigned r = 0; r < bm.rows; r++) {
        const unsigned char* src = bm.buffer + r * bm.pitch;
        for (unsigned c = 0; c < bm.width; c++) {
            if (!(src[c >> 3] & (0x80 >> (c & 7)))) continue;
            int y = top + int(r), x = left + int(c);
            if (y < 0 || y >= font.height || x < 0 || x >= 8)
                return Fail(std::string(font.file) + ": code " + std::to_string(code) +
                            " reaches outside its cell");
            rows[y] |= uint8_t(0x80 >> x);
        }
    }
    return true;
}

// The checks every ROM font must pass: 219 fills its cell, 0 and 32 are empty.
bool CheckFont(const FontSource& font, const std::vector<uint8_t>& glyphs) {
    const uint8_t* block = &glyphs[219 * font.height];
    for (int r = 0; r < font.height; r++)
        if (block[r] != 0xFF) return Fail(std::string(font.file) + ": 219 does not fill its cell");
    for (int code : {0, 32})
        for (int r = 0; r < font.height; r++)
            if (glyphs[code * font.height + r])
                return Fail(std::string(font.file) + ": code " + std::to_string(code) +
                            " is not empty");
    return true;
}

bool RasteriseFont(FT_Library lib, const std::string& dir, const FontSource& font,
                   std::vector<uint8_t>& glyphs) {
    std::string path = dir + "/" + font.file;
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) return Fail("cannot open " + path);
    FT_Set_Pixel_Sizes(face, 0, font.pixelSize);
    int ascender = int(face->size->metrics.ascender >> 6);
    int descender = int(-(face->size->metrics.descender >> 6));
    bool ok = ascender + descender == font.height ||
              Fail(path + ": cells are " + std::to_string(ascender + descender) +
                   " rows, not " + std::to_string(font.height));
    glyphs.assign(256 * font.height, 0);
    for (int code = 0; ok && code < 256; code++)
        ok = RenderGlyph(face, font, ascender, code, &glyphs[code * font.height]);
    FT_Done_Face(face);
    return ok && CheckFont(font, glyphs);
}

void WriteTable(FILE* out, const FontSource& font, const std::vector<uint8_t>& glyphs) {
    std::fprintf(out, "\n// %s at %d px: 256 glyphs of %d rows.\n", font.file,
                 font.pixelSize, font.height);
    std::fprintf(out, "extern const unsigned char %s[256 * %d];\n", font.table, font.height);
    std::fprintf(out, "const unsigned char %s[256 * %d] = {\n", font.table, font.height);
    for (int code = 0; code < 256; code++) {
        std::fprintf(out, "   ");
        for (int r = 0; r < font.height; r++)
            std::fprintf(out, " 0x%02X,", glyphs[code * font.height + r]);
        std::fprintf(out, "  // %d\n", code);
    }
    std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: romfontgen <fontdir> <out.cpp>\n");
        return 2;
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return Fail("cannot start FreeType"), 1;
    std::vector<uint8_t> glyphs[3];
    for (int i = 0; i < 3; i++)
        if (!RasteriseFont(lib, argv[1], kFonts[i], glyphs[i])) return 1;
    FT_Done_FreeType(lib);

    std::string tmp = std::string(argv[2]) + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) return Fail("cannot write " + tmp), 1;
    std::fprintf(out, "// Generated by romfontgen from the fonts-pc TrueType fonts; do not edit.\n"
                      "// The ROM fonts of the emulated adapter, one byte a row, bit 7 left.\n");
    for (int i = 0; i < 3; i++) WriteTable(out, kFonts[i], glyphs[i]);
    if (std::fclose(out) != 0 || std::rename(tmp.c_str(), argv[2]) != 0)
        return Fail("cannot write " + std::string(argv[2])), 1;
    return 0;
}
