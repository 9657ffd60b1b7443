// The sprite-sheet generator: draws the fool's seven poses and the pencil from their
// text pixel maps into the hidden columns of the emulated screen, each with its mask
// (15 where the figure is opaque, 0 elsewhere), and writes the sheet as RUV.PIC.
// Usage: make_sprites MAP_FOLDER OUTPUT_FOLDER
#include <cstdio>
#include <string>
#include <vector>
#include "assets/pixel_map.h"
#include "files/system_pictures.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

// Where each picture lies on the screen with the sheet put at (320, 0).
struct Area {
    const char* file;
    int left, right, figureTop, maskTop, maskBottom;
};
const Area kAreas[] = {
    {"pose1.txt", 324, 362, 8, 68, 113}, {"pose2.txt", 364, 404, 8, 68, 119},
    {"pose3.txt", 404, 447, 8, 68, 119}, {"pose4.txt", 450, 495, 8, 68, 119},
    {"pose5.txt", 498, 541, 8, 68, 119}, {"pose6.txt", 543, 585, 8, 68, 119},
    {"pose7.txt", 590, 634, 8, 68, 119}, {"pencil.txt", 321, 335, 122, 122, 135},
};
constexpr int kPencilMaskLeft = 354;
constexpr int kSheetBottom = 135;

// Draws the figure at (x, y) and its mask at (maskX, maskY).
void DrawWithMask(const PixelMap& map, int x, int y, int maskX, int maskY) {
    for (size_t r = 0; r < map.size(); r++)
        for (size_t c = 0; c < map[r].size(); c++) {
            if (map[r][c] < 0) continue;
            SetPixel(x + int(c), y + int(r), map[r][c]);
            SetPixel(maskX + int(c), maskY + int(r), 15);
        }
}

bool DrawArea(const std::string& folder, const Area& a, bool pencil) {
    PixelMap map;
    if (!ReadMap(folder + "/" + a.file, map)) {
        std::fprintf(stderr, "make_sprites: can not read %s\n", a.file);
        return false;
    }
    size_t width = 0;
    for (const auto& row : map) width = std::max(width, row.size());
    int maskRows = a.maskBottom - a.maskTop + 1;
    if (int(width) > a.right - a.left + 1 || int(map.size()) > maskRows) {
        std::fprintf(stderr, "make_sprites: %s is %zux%zu, more than its area of %dx%d\n", a.file,
                     width, map.size(), a.right - a.left + 1, maskRows);
        return false;
    }
    DrawWithMask(map, a.left, a.figureTop, pencil ? kPencilMaskLeft : a.left, a.maskTop);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sprites MAP_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    ResetMachine();
    SetVideoMode(13);
    SetLogicalScreen(640, 350);
    FillBox(0, 0, 639, 349, 0);
    for (const Area& a : kAreas)
        if (!DrawArea(argv[1], a, &a == &kAreas[7])) return 1;
    long size = PlaneImageSize(15, 320, 0, 639, kSheetBottom);
    ImageBuffer buf = MakeBuffer(8, 0, int(size / 8) + 1);
    if (!CapturePlanes(15, 320, 0, 639, kSheetBottom, buf, 0) ||
        !SaveSystemPicture(std::string(argv[2]) + "/RUV.PIC", buf, size)) {
        std::fprintf(stderr, "make_sprites: can not write %s/RUV.PIC\n", argv[2]);
        return 1;
    }
    return 0;
}
