// The random draws of the background generator and its colour schemes: the six
// schemes of most kinds and the four of the buildings.
#include <cmath>
#include "backgrounds/backgrounds.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/services.h"

int RandomBelow(int n)
{
    // In double, so that u just below 1 never rounds up to n.
    return static_cast<int>(std::floor(static_cast<double>(Rnd()) * n));
}

void RandomRegionPoint(int& x, int& y)
{
    x = ed.selLeft + RandomBelow(ed.selRight - ed.selLeft);
    y = ed.selTop + RandomBelow(ed.selBottom - ed.selTop);
}

int SchemeColor(int scheme)
{
    int c;
    switch (scheme) {
    case 1: return RandomBelow(16);                                  // all colours
    case 2: return 8 + RandomBelow(8);                               // bright
    case 3:                                                          // dark
        do c = RandomBelow(9); while (c == 7 || c == 3);
        return c;
    case 4:                                                          // hot
        do {
            c = RandomBelow(16);
            float v = Rnd();
            if (c == 13 && v < 0.5f) c = 12;
        } while (!(c == 4 || (c >= 12 && c <= 15)));
        return c;
    case 5:                                                          // cool
        do c = RandomBelow(16); while (c != 1 && c != 3 && c != 8 && c != 10 && c != 11);
        return c;
    }
    return 0;
}

int ObjectColor(const BackgroundRun& run)
{
    return run.scheme < 6 ? SchemeColor(run.scheme) : run.fixedColor;
}

void BuildingColors(BackgroundRun& run, int& windowColor)
{
    windowColor = 15;
    switch (run.scheme) {
    case 1: run.buildingColor = RandomBelow(16); break;
    case 2: run.buildingColor = Rnd() < 0.5f ? 7 : 8; break;
    case 3: run.buildingColor = SchemeColor(3); break;
    case 4:
        run.buildingColor = run.fixedColor;
        if (Rnd() < 0.4f) windowColor = 14;
        break;
    }
}
