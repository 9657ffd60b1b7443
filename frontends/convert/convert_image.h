// Images read for conversion (convert_image.cpp) and brought to the size asked for
// (convert_resize.cpp): libvips decodes and resamples (libpng decodes a PNG kept at its
// own size, convert_png.cpp), the converter composes transparent pixels over the
// background colour, and the result is sRGB bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "frontends/convert/convert.h"

typedef struct _VipsImage VipsImage;

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // three bytes a pixel, rows from the top
    long seeThrough = 0;        // pixels that were transparent, or partly
};

// Reads a PNG, JPEG, GIF (its first frame), WebP, BMP or TIFF held in memory, at the
// size the options ask for the output kind (or as it is); false with the reason. A PNG
// at its own size is decoded by libpng (ReadPngPixels), everything else by libvips
// (ReadImageWithVips); both give a PNG the same bytes.
bool ReadImage(const std::string& bytes, FileKind from, FileKind to,
               const ConvertOptions& options, RgbImage& out, std::string& error);
bool ReadImageWithVips(const std::string& bytes, FileKind from, FileKind to,
                       const ConvertOptions& options, RgbImage& out, std::string& error);
// A PNG at its own size, pixel for pixel: any colour type and bit depth (16 bits taken
// to their high byte), interlaced or not, its palette indices checked, transparent
// pixels composed over the background colour; images above kMostPixels refused from
// their header.
bool ReadPngPixels(const std::string& bytes, int background, RgbImage& out, std::string& error);

// The size of the picture made of an image width x height for the output kind: the
// aspect kept, a pixel square for ANSI (half a cell) and PNG, the page's pixel shape
// (320 x 350 shown at 4:3) for picture files; false with the reason.
bool SizeFor(int width, int height, FileKind to, const ConvertOptions& options, int& outWidth,
             int& outHeight, std::string& error);

// The sRGB image (3 or 4 bands of bytes, alpha last) at its own size, or resampled to
// width x height in linear light; transparent pixels composed over the background
// colour in linear light.
bool ComposeImage(VipsImage* image, int background, RgbImage& out, std::string& error);
// The same composition of width x height pixels of 3 or 4 bytes (alpha last) in memory.
void ComposePixels(const uint8_t* pixels, int bands, int width, int height, int background,
                   RgbImage& out);
bool ResampleImage(VipsImage* image, int width, int height, int background, RgbImage& out,
                   std::string& error);

// The first line of libvips' error text, its buffer emptied.
std::string VipsReason();
