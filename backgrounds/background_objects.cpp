// The nine kinds of background object, each drawn at random inside the selected
// region: stars, buildings, crystals, circles, planets, lines, rectangles, rings and
// blocks.
#include "backgrounds/backgrounds.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

constexpr int kCrystalLines = 70;
constexpr double kPlanetAspect = 0.8;
// The planet's shade runs along the rim from the lower left to the upper right.
constexpr double kShadeStart = 4.3, kShadeEnd = 1.2;

void Star(const BackgroundRun& run)
{
    int x, y;
    RandomRegionPoint(x, y);
    SetPixel(x, y, ObjectColor(run));
}

// A block standing on the region's bottom line, black on three sides, with a grid of
// lit windows, each lit at even odds.
void Building(BackgroundRun& run)
{
    int x1 = ed.selLeft + RandomBelow(ed.selRight - ed.selLeft);
    int x2 = ClampHigh(x1 + 30 + 10 * RandomBelow(4), ed.selRight);
    int y1 = ed.selTop + RandomBelow(ed.selBottom - ed.selTop);
    int y2 = ed.selBottom;
    const int windowHeight = 7;
    int windowColor;
    BuildingColors(run, windowColor);
    FillBox(x1, y1, x2, y2, run.buildingColor);
    DrawLine(x1, y1, x1, y2, 0);
    DrawLine(x1, y1, x2, y1, 0);
    DrawLine(x2, y1, x2, y2, 0);
    int w = 6 + RandomBelow(4);
    for (int wx = x1 + 4; wx <= x2 - 12; wx += 10)
        for (int wy = y1 + 5; wy <= y2 - 20; wy += 10)
            if (Rnd() > 0.5f) FillBox(wx, wy, wx + w, wy + windowHeight, windowColor);
}

// 70 lines from one centre to points up to size/2 away, held inside the region.
int Crystal(const BackgroundRun& run)
{
    int cx, cy, keys = 0;
    RandomRegionPoint(cx, cy);
    for (int k = 0; k < kCrystalLines; k++) {
        int dx = RoundEven(RandomBelow(run.size) - run.size / 2.0);
        int dy = RoundEven(RandomBelow(run.size) - run.size / 2.0);
        int colour = ObjectColor(run);
        int x = ClampLow(ClampHigh(cx + dx, ed.selRight), ed.selLeft);
        int y = ClampLow(ClampHigh(cy + dy, ed.selBottom), ed.selTop);
        DrawLine(cx, cy, x, y, colour);
        if (!PollKey().empty()) keys++;
    }
    return keys;
}

int RandomRadius() { return 10 + RandomBelow(50); }

void Circle(const BackgroundRun& run)
{
    int x, y;
    RandomRegionPoint(x, y);
    int r = RandomRadius();
    DrawEllipse(x, y, r, ObjectColor(run));
}

// A filled ellipse with a darker arc on its rim; the fills from both sides reach the
// pieces an earlier planet of the same colour cuts off.
void Planet(const BackgroundRun& run)
{
    int x, y;
    RandomRegionPoint(x, y);
    int r = RandomRadius();
    int c = ObjectColor(run);
    int shade = c > 7 ? c - 8 : 0;
    DrawEllipse(x, y, r, c, 0.0, 6.283185307179586, kPlanetAspect);
    FloodFill(x, y, c, c);
    FloodFill(x - (r - 2), y, c, c);
    FloodFill(x + (r - 2), y, c, c);
    DrawEllipse(x, y, r, shade, kShadeStart, kShadeEnd, kPlanetAspect);
}

// Three circles of the twin colour beside one of the colour: a thick ring.
void Ring(const BackgroundRun& run)
{
    int x, y;
    RandomRegionPoint(x, y);
    int r = RandomRadius();
    int c = ObjectColor(run);
    int twin = c > 7 ? c - 8 : c + 8;
    for (int shift = 1; shift <= 3; shift++) DrawEllipse(x + shift, y, r, twin);
    DrawEllipse(x, y, r, c);
}

// Lines, rectangles and blocks between two random points.
void Straight(const BackgroundRun& run)
{
    int x1, y1, x2, y2;
    RandomRegionPoint(x1, y1);
    RandomRegionPoint(x2, y2);
    int c = ObjectColor(run);
    if (run.kind == kLines) DrawLine(x1, y1, x2, y2, c);
    else if (run.kind == kRectangles) DrawBox(x1, y1, x2, y2, c);
    else FillBox(x1, y1, x2, y2, c);
}

}  // namespace

int DrawBackgroundObject(BackgroundRun& run)
{
    switch (run.kind) {
    case kStars: Star(run); break;
    case kBuildings: Building(run); break;
    case kCrystals: return Crystal(run);
    case kCircles: Circle(run); break;
    case kPlanets: Planet(run); break;
    case kRings: Ring(run); break;
    case kLines: case kRectangles: case kBlocks: Straight(run); break;
    }
    return 0;
}
