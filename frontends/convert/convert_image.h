// Images read for conversion (convert_image.cpp) and brought to the size asked for
// (convert_resize.cpp): libvips decodes and resamples, the converter composes
// transparent pixels over the background colour, and the result is sRGB bytes.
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
// size the options ask for the output kind (or as it is); false with the reason.
bool ReadImage(const std::string& bytes, FileKind from, FileKind to,
               const ConvertOptions& options, RgbImage& out, std::string& error);

// The size of the picture made of an image width x height for the output kind: the
// aspect kept, a pixel square for ANSI (half a cell) and PNG, the page's pixel shape
// (320 x 350 shown at 4:3) for picture files; false with the reason.
bool SizeFor(int width, int height, FileKind to, const ConvertOptions& options, int& outWidth,
             int& outHeight, std::string& error);

// The sRGB image (3 or 4 bands of bytes, alpha last) at its own size, or resampled to
// width x height in linear light; transparent pixels composed over the background
// colour in linear light.
bool ComposeImage(VipsImage* image, int background, RgbImage& out, std::string& error);
bool ResampleImage(VipsImage* image, int width, int height, int background, RgbImage& out,
                   std::string& error);

// The first line of libvips' error text, its buffer emptied.
std::string VipsReason();
