// Ellipses and elliptic arcs. The outline is a closed 8-connected ring of pixels (so a
// 4-connected fill can not leak out); an arc keeps the pixels of that ring whose
// angle, seen from the centre with y pointing up, falls between start and end.
#include <cmath>
#include <cstdint>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Arcs this close to a full turn are drawn closed: 360 degrees typed by the user come
// in as 360 / 57.324 = 6.2801, a hair short of 2 pi.
constexpr double kFullTurnSlack = 0.005;

// The arc as a start in [0, 2 pi) and a counter-clockwise span.
struct Arc {
    bool full;
    double start, span;
};

Arc MakeArc(double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end)) return {true, 0, kTwoPi};
    double span = end - start;
    if (span < 0) span += kTwoPi;                   // the end lies past 0 degrees
    if (span >= kTwoPi - kFullTurnSlack) return {true, 0, kTwoPi};
    double s = std::fmod(start, kTwoPi);
    if (s < 0) s += kTwoPi;
    return {false, s, span};
}

// True when the pixel at offset (dx, dy) from the centre lies on the arc; a pixel
// counts when the arc passes through any part of it.
bool OnArc(const Arc& arc, int dx, int dy) {
    if (arc.full || (dx == 0 && dy == 0)) return true;
    double dist = std::sqrt(double(dx) * dx + double(dy) * dy);
    double half = 0.5 / dist;                        // half the pixel's angular size
    double a = std::atan2(double(-dy), double(dx));  // screen y grows downwards
    double d = std::fmod(a - arc.start + 2 * kTwoPi, kTwoPi);
    return d <= arc.span + half || d >= kTwoPi - half;
}

// Visits the ring of an ellipse with integer half-axes a, b as offsets from the centre
// (the four quadrants of Zingl's integer algorithm, flat ellipses finished at the tips).
template <typename Visit>
void WalkEllipse(int64_t a, int64_t b, Visit visit) {
    int64_t x = -a, y = 0;
    int64_t e2 = b * b, err = x * (2 * e2 + x) + e2;
    do {
        visit(-x, y), visit(x, y), visit(x, -y), visit(-x, -y);
        e2 = 2 * err;
        if (e2 >= (x * 2 + 1) * b * b) err += (++x * 2 + 1) * b * b;
        if (e2 <= (y * 2 + 1) * a * a) err += (++y * 2 + 1) * a * a;
    } while (x <= 0);
    while (y++ < b) visit(0, y), visit(0, -y);
}

}  // namespace

bool DrawEllipse(int x, int y, int radius, int colour, double start, double end,
                 double aspect) {
    ChangedArea area;
    if (radius < 0) {
        FinishDrawing(area);
        return false;
    }
    double rx = radius, ry = radius;
    if (!(aspect > 0))
        ry = 0;
    else if (aspect <= 1)
        ry = radius * aspect;
    else
        rx = radius / aspect;
    int64_t a = std::llround(std::nearbyint(rx)), b = std::llround(std::nearbyint(ry));
    Arc arc = MakeArc(start, end);
    Machine& m = TheMachine();
    WalkEllipse(a, b, [&](int64_t dx, int64_t dy) {
        int64_t px = x + dx, py = y + dy;
        if (px < 0 || px >= kScreenWidth || py < 0 || py >= kScreenHeight) return;
        if (OnArc(arc, int(dx), int(dy))) PlotPixel(m, area, kReplace, colour, int(px), int(py));
    });
    FinishDrawing(area);
    return true;
}
