// What the background generator's files share: the choices of one run, the random
// draws and the object kinds.
#pragma once

// Object kinds in menu order; 100 when the kind menu was left with Esc.
enum BackgroundKind {
    kStars = 1, kBuildings, kCrystals, kCircles, kPlanets, kLines, kRectangles, kRings, kBlocks
};
constexpr int kMenuEscaped = 100;

// The choices the dialog gathers for one run.
struct BackgroundRun {
    int kind = kMenuEscaped;
    int count = 10;          // objects, 0-999
    int size = 40;           // crystal size, 10-999
    int scheme = kMenuEscaped;
    int fixedColor = 0;      // the one colour of the single-colour scheme
    int buildingColor = 0;   // kept from building to building (Esc leaves it 0)
};

// Asks kind, count, size, scheme, colour and the region; false when the region was
// cancelled.
bool AskBackground(BackgroundRun& run);

// R(n): a fresh random number times n, rounded down: 0 to n-1 (R(0) = 0).
int RandomBelow(int n);
// A random point of the selected region, x first; never on its right column or bottom
// line.
void RandomRegionPoint(int& x, int& y);
// The colour of one object of a kind other than buildings.
int ObjectColor(const BackgroundRun& run);
// The building colour and window colour of one building.
void BuildingColors(BackgroundRun& run, int& windowColor);

// Draws one object of the run's kind. Crystals poll the keyboard after every line
// and return the number of keys they took; the others return 0.
int DrawBackgroundObject(BackgroundRun& run);

// The clipping buffer of circles, planets and rings: sized to the region (false and
// the error box when there is no memory), then everything outside the region put back.
bool StartClipping();
void EndClipping();
