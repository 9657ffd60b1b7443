// The asset generator: draws the 320 x 200 title picture on the emulated screen and
// writes it as PXM3.PIC, a system picture file (files/system_pictures.h).
// Usage: make_pictures OUTPUT_FOLDER   (the build puts it in data/ beside the programs)
#include <cstdio>
#include <string>
#include "files/system_pictures.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/textscreen.h"

namespace {

// The scene: a framed sunset on the left, from (kSceneLeft, kSceneTop) to
// (kSceneRight, kSceneBottom), with its horizon at kHorizon.
constexpr int kSceneLeft = 8, kSceneTop = 58, kSceneRight = 187, kSceneBottom = 165;
constexpr int kHorizon = 136;
// The light board on the right where the logo turns (its lines are drawn in colour 0).
constexpr int kBoardLeft = 200, kBoardTop = 20, kBoardRight = 319, kBoardBottom = 177;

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

// The night behind everything: black into dark blue, with stars.
void DrawNight() {
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) SetPixel(x, y, Blend(0, 1, 16 * y / 200, x, y));
    unsigned seed = 1989;
    for (int i = 0; i < 70; i++) {
        int x = Next(seed) % 196, y = Next(seed) % 200;
        SetPixel(x, y, Next(seed) % 4 == 0 ? 15 : 7);
    }
}

// The sky of the scene in dithered bands: dark blue, purple, pink, red, yellow.
void DrawSky() {
    const int stops[] = {kSceneTop, 78, 100, 116, 128, kHorizon};
    const int colours[] = {1, 5, 13, 12, 14, 14};
    for (int y = kSceneTop; y < kHorizon; y++) {
        int band = 0;
        while (band < 4 && y >= stops[band + 1]) band++;
        int t = 16 * (y - stops[band]) / (stops[band + 1] - stops[band]);
        for (int x = kSceneLeft; x <= kSceneRight; x++)
            SetPixel(x, y, Blend(colours[band], colours[band + 1], t, x, y));
    }
    unsigned seed = 350;
    for (int i = 0; i < 25; i++) {
        int x = kSceneLeft + Next(seed) % (kSceneRight - kSceneLeft), y = kSceneTop + Next(seed) % 16;
        SetPixel(x, y, 15);
    }
}

// The sun, yellow into red, cut by the sky in thickening stripes.
void DrawSun() {
    const int cx = 134, cy = 120, r = 28;
    for (int y = cy - r; y < kHorizon; y++) {
        int k = y - (cy - 6);
        bool stripe = k >= 0 && k % 6 < 1 + k / 6;
        for (int x = cx - r; x <= cx + r; x++) {
            int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r || stripe) continue;
            SetPixel(x, y, Blend(14, 12, 16 * (y - (cy - r)) / (kHorizon - (cy - r)), x, y));
        }
    }
}

// Dark blue mountains along the horizon on the left, lit on their edge.
void DrawMountains() {
    const int peaks[][2] = {{kSceneLeft, 112}, {24, 100}, {44, 114}, {70, 94}, {96, 112},
                            {112, 106}, {130, kHorizon}};
    for (int i = 0; i + 1 < int(sizeof peaks / sizeof peaks[0]); i++) {
        int x1 = peaks[i][0], y1 = peaks[i][1], x2 = peaks[i + 1][0], y2 = peaks[i + 1][1];
        for (int x = x1; x < x2; x++) {
            int top = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
            FillBox(x, top, x, kHorizon - 1, 1);
            SetPixel(x, top, 9);
        }
    }
}

// Bubbles in the sky, as the background generator strews them.
void DrawBubbles() {
    const int bubbles[][4] = {{30, 72, 7, 11}, {52, 66, 4, 3}, {160, 70, 9, 10},
                              {176, 88, 5, 11}, {146, 84, 3, 15}};
    for (const auto& b : bubbles) {
        DrawEllipse(b[0], b[1], b[2], b[3], 0.0, 6.283185307179586, 1.0);
        SetPixel(b[0] - b[2] / 2, b[1] - b[2] / 2, 15);
    }
}

// A black floor with a purple grid running to the vanishing point.
void DrawFloor() {
    FillBox(kSceneLeft, kHorizon, kSceneRight, kSceneBottom, 0);
    for (int k = 0; k < 10; k++) {
        int y = kHorizon + k * k / 2 + k;
        if (y <= kSceneBottom) DrawLine(kSceneLeft, y, kSceneRight, y, k < 4 ? 5 : 13);
    }
    const int vx = (kSceneLeft + kSceneRight) / 2;
    for (int i = -10; i <= 10; i++) {
        int x2 = vx + i * 30, y2 = kSceneBottom;
        if (x2 < kSceneLeft || x2 > kSceneRight) {   // end the line at the scene's side
            int side = x2 < kSceneLeft ? kSceneLeft : kSceneRight;
            y2 = kHorizon + (kSceneBottom - kHorizon) * (side - vx) / (x2 - vx);
            x2 = side;
        }
        DrawLine(vx + i * 4, kHorizon, x2, y2, 13);
    }
    DrawLine(kSceneLeft, kHorizon, kSceneRight, kHorizon, 14);
}

// A wooden frame around the scene, lit from the top left.
void DrawSceneFrame() {
    for (int i = 1; i <= 4; i++) {
        int x1 = kSceneLeft - i, y1 = kSceneTop - i, x2 = kSceneRight + i, y2 = kSceneBottom + i;
        int light = i == 4 ? 14 : 6, dark = i == 4 ? 0 : 6;
        DrawLine(x1, y1, x2, y1, light);
        DrawLine(x1, y1, x1, y2, light);
        DrawLine(x2, y1, x2, y2, dark);
        DrawLine(x1, y2, x2, y2, dark);
    }
}

// The 16 colours in a row under the scene.
void DrawPalette() {
    for (int c = 0; c < 16; c++) {
        int x = kSceneLeft - 4 + c * 12;
        FillBox(x, 174, x + 10, 181, c);
        DrawBox(x, 174, x + 10, 181, c == 0 ? 8 : 0);
    }
}

// The light board for the logo: white paper with a dotted grey grid, bevelled.
void DrawBoard() {
    for (int y = kBoardTop; y <= kBoardBottom; y++)
        for (int x = kBoardLeft; x <= kBoardRight; x++)
            SetPixel(x, y, ((x - kBoardLeft) % 10 == 0 && y % 2 == 0) ||
                           ((y - kBoardTop) % 10 == 0 && x % 2 == 0) ? 7 : 15);
    FillBox(kBoardLeft - 3, kBoardTop - 3, kBoardRight, kBoardTop - 1, 8);
    FillBox(kBoardLeft - 3, kBoardTop - 3, kBoardLeft - 1, kBoardBottom + 3, 8);
    FillBox(kBoardLeft - 3, kBoardBottom + 1, kBoardRight, kBoardBottom + 3, 7);
    DrawLine(kBoardLeft - 3, kBoardTop - 3, kBoardRight, kBoardTop - 3, 7);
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

void DrawShadowText(int font, const std::string& text, int x, int y, int colour) {
    SelectFont(font);
    DrawText(128, text, x + 1, y + 1, 0, 0, 8);
    DrawText(128, text, x, y, colour, 0, 8);
}

void DrawTitle() {
    const std::string name = "PIXMONGER";
    for (size_t i = 0; i < name.size(); i++) DrawBigChar(name[i], 26 + 16 * int(i), 2);
    DrawShadowText(8, "Tha ANSI Pikcher Maker", 10, 38, 14);
    DrawShadowText(8, "Vershun 3.0", 216, 6, 11);
    // At the title only the logo's keys work: the help comes once the page is there.
    DrawShadowText(8, "Space: start drawin, then H fer help", 16, 189, 15);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    ResetMachine();
    EnterGraphicsScreen();
    DrawNight();
    DrawSky();
    DrawBubbles();
    DrawSun();
    DrawMountains();
    DrawFloor();
    DrawSceneFrame();
    DrawPalette();
    DrawBoard();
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
