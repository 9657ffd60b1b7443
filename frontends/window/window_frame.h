// The geometry of a frame: where the 4:3 picture lies in the window, which window
// pixel shows which picture pixel, and which rectangles of the picture changed since
// the last frame. Plain arithmetic, no SDL.
#pragma once
#include <cstdint>
#include <vector>

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Picture pixels per side of the tiles that changes are found in.
constexpr int kFrameTile = 16;

// The largest 4:3 area of a window of that size, centred (black bars beside it).
FrameRect FitPictureArea(int windowWidth, int windowHeight);

// Nearest-neighbour maps between a span of n window pixels and size picture pixels:
// of[i] is the picture pixel whose centre lies nearest window pixel i's centre;
// first[p] is the first window pixel showing picture pixel p or a later one
// (first[size] = n), so picture pixels [a, b) cover window pixels [first[a], first[b]).
void MapPixelSpan(int n, int size, std::vector<int>& of, std::vector<int>& first);

// The rectangles (picture pixels) of the tiles where now differs from was, both w x h
// with w and h at most 640 x 400: runs of changed tiles along a tile row, joined with
// the run of the same span in the row above. More than max pieces give one rectangle
// of the whole picture. Returns their number (0: nothing changed).
int ChangedTileRects(const uint8_t* now, const uint8_t* was, int w, int h, FrameRect* out,
                     int max);
