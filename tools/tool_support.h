// What the drawing tools share: the key strings they compare against, the key-repeat
// acceleration of the adjustable shapes and the tile of the patterned fill.
#pragma once
#include <string>
#include "platform/keys.h"

// The same key pressed again counts as a repeat and raises the step.
struct KeyRepeat {
    std::string previousKey;   // the key before; empty at the start
    int count = 0;             // repeats of that key so far
    int step = 1;              // what one press changes now: 1, 5 or 15
};

// Counts the key: a new key gives step 1; repeats 1-14 step 1, 15-25 step 5,
// 26-100 step 15, and repeat 101 counts as 26 again.
void CountKeyRepeat(KeyRepeat& repeat, const std::string& key);

// The tile of the patterned fill from rows 1..rows of patternGrid.
std::string BuildFillPattern(int rows);

// The curve of the adjustable shapes while the keys change it.
struct CurveShape {
    int x, y;              // centre, kept on the page
    int colour;            // 0-15; drawColor is left alone
    int radius;            // 0 and up
    float startDegrees;    // 0-360
    float endDegrees;      // 0-360
    float eccentricity;    // 1 and up
};

// Applies one key of the curve tool with the current step.
void ApplyCurveKey(CurveShape& c, const std::string& key, int step);

// The panel of a tool's second-level menu: a bevelled box from (20, 20) of the window
// to column `right`, the n items at x 35, one menu line apart from line 30, for
// ChooseItem(n, 29, 32).
void SubMenu(const char* const items[], int n, int right);
