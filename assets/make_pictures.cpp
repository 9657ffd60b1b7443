// The asset generator: draws the 320 x 200 title picture on the emulated screen and
// writes it as PXM3.PIC, a system picture file (files/system_pictures.h).
// Usage: make_pictures OUTPUT_FOLDER   (the repository keeps its output in assets/data)
#include <cstdio>
#include <string>
#include "files/system_pictures.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/textscreen.h"

// A machine without a front end: no keys, a clock that stands still.
void HostTick(bool) {}
long long HostTimeOfDayMs() { return 0; }
void HostWaitUntil(long long) {}
bool HostHasDisplay() { return true; }
bool HostCloseRequested() { return false; }
void HostCloseAnswered() {}
void HostShellOutput() {}
bool HostShellMayTakeKey() { return true; }

namespace {

constexpr int kHorizon = 130;   // the sky above, the grid floor below

// Ordered dithering: threshold 0..15 of a 4 x 4 Bayer matrix.
int Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// Picks a or b for a blend t (0 = a, 16 = b) at (x, y).
int Blend(int a, int b, int t, int x, int y) { return t > Bayer(x, y) ? b : a; }

// A small repeatable random sequence for the stars.
unsigned Next(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
}

// Night over a sunset: black, dark blue, purple, pink, red and yellow at the horizon.
void DrawSky() {
    const int stops[] = {0, 34, 70, 98, 118, kHorizon};
    const int colours[] = {0, 1, 5, 13, 12, 14};
    for (int y = 0; y < kHorizon; y++) {
        int band = 0;
        while (band < 4 && y >= stops[band + 1]) band++;
        int t = 16 * (y - stops[band]) / (stops[band + 1] - stops[band]);
        for (int x = 0; x < 320; x++) SetPixel(x, y, Blend(colours[band], colours[band + 1], t, x, y));
    }
    unsigned seed = 1989;
    for (int i = 0; i < 90; i++) {
        int x = Next(seed) % 320, y = Next(seed) % 60;
        SetPixel(x, y, Next(seed) % 4 == 0 ? 15 : 7);
    }
}

// The sun behind the logo, yellow into pink, cut by the sky in thickening stripes.
void DrawSun() {
    const int cx = 258, cy = 112, r = 54;
    bool stripe[kHorizon] = {};
    for (int k = 0; k < 6; k++)
        for (int y = 96 + k * 6 + k * k / 2; y <= 96 + k * 6 + k * k / 2 + k / 2; y++)
            if (y < kHorizon) stripe[y] = true;
    for (int y = cy - r; y < kHorizon; y++)
        for (int x = cx - r; x <= cx + r; x++) {
            int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r || stripe[y]) continue;
            int t = 16 * (y - (cy - r)) / (kHorizon - (cy - r));
            SetPixel(x, y, Blend(14, 12, t, x, y));
        }
}

// Dark blue mountains along the horizon on the left, lit on their edge.
void DrawMountains() {
    const int peaks[][2] = {{0, 112}, {22, 96}, {48, 110}, {80, 88}, {112, 106},
                            {140, 94}, {170, 114}, {196, 120}, {210, kHorizon}};
    for (int i = 0; i + 1 < int(sizeof peaks / sizeof peaks[0]); i++) {
        int x1 = peaks[i][0], y1 = peaks[i][1], x2 = peaks[i + 1][0], y2 = peaks[i + 1][1];
        for (int x = x1; x < x2; x++) {
            int top = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
            FillBox(x, top, x, kHorizon - 1, 1);
            SetPixel(x, top, 9);
        }
    }
}

// A black floor with a purple grid running to the vanishing point.
void DrawFloor() {
    FillBox(0, kHorizon, 319, 199, 0);
    for (int k = 0; k < 12; k++) {
        int y = kHorizon + k * k / 2 + k;
        if (y <= 199) DrawLine(0, y, 319, y, k < 5 ? 5 : 13);
    }
    for (int i = -12; i <= 12; i++) DrawLine(160 + i * 6, kHorizon, 160 + i * 48, 199, 13);
    DrawLine(0, kHorizon, 319, kHorizon, 14);
}

// A glyph of the 8 x 16 ROM font drawn twice its size, chrome with a dark shadow.
void DrawBigChar(int code, int x, int y) {
    const uint8_t* rows = FontGlyph(16, code);
    for (int pass = 0; pass < 2; pass++)
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < 8; c++) {
                if (!(rows[r] & (0x80 >> c))) continue;
                int px = x + 2 * c + (pass == 0 ? 2 : 0), py = y + 2 * r + (pass == 0 ? 2 : 0);
                int colour = pass == 0 ? 0 : r < 6 ? 15 : r < 10 ? 11 : r < 13 ? 9 : 1;
                FillBox(px, py, px + 1, py + 1, colour);
            }
}

void DrawShadowText(const std::string& text, int x, int y, int colour) {
    SelectFont(8);
    DrawText(128, text, x + 1, y + 1, 0, 0, 8);
    DrawText(128, text, x, y, colour, 0, 8);
}

void DrawTitle() {
    const std::string name = "PIXMONGER";
    for (size_t i = 0; i < name.size(); i++) DrawBigChar(name[i], 24 + 16 * int(i), 22);
    DrawShadowText("Vershun 3.0", 100, 60, 14);
    DrawShadowText("Tha ANSI Pikcher Maker", 12, 72, 15);
    DrawShadowText("Hit Space tu Continyew", 12, 184, 11);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    ResetMachine();
    EnterGraphicsScreen();
    DrawSky();
    DrawSun();
    DrawMountains();
    DrawFloor();
    DrawTitle();
    long size = PlaneImageSize(15, 0, 0, 319, 199);
    ImageBuffer picture = MakeBuffer(8, 0, 4000);
    std::string path = std::string(argv[1]) + "/PXM3.PIC";
    if (!CapturePlanes(15, 0, 0, 319, 199, picture, 0) ||
        !SaveSystemPicture(path, picture, size)) {
        std::fprintf(stderr, "make_pictures: can not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
