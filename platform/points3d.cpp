// The 3D point operations of the title logo: rotation about a centre with scaling,
// perspective projection and clipping of a line to the 640 x 480 plane, all in
// integer arithmetic with cosines scaled by 10000.
//
// The parameter block, 21 signed words:
//    0 reserved (0)            1 angle A, X-Z plane     2 angle B, Y-Z plane
//    3 angle C, X-Y plane      4-6 centre cx, cy, cz    7-9 offset tx, ty, tz
//   10-12 scale sx, sy, sz in percent                  13 viewer distance d
//   14 number of points       15-20 segment and offset of the model, rotated and
//                              projected points (not used here: the arrays are passed)
#include <cstdlib>
#include "platform/services.h"

namespace {

enum { kAngleA = 1, kAngleB, kAngleC, kCx, kCy, kCz, kTx, kTy, kTz, kSx, kSy, kSz,
       kDistance, kPoints };

// 10000 cos k degrees, rounded, for k = 0 to 90.
const int kCos[91] = {
    10000,  9998,  9994,  9986,  9976,  9962,  9945,  9925,  9903,  9877,
     9848,  9816,  9781,  9744,  9703,  9659,  9613,  9563,  9511,  9455,
     9397,  9336,  9272,  9205,  9135,  9063,  8988,  8910,  8829,  8746,
     8660,  8572,  8480,  8387,  8290,  8192,  8090,  7986,  7880,  7771,
     7660,  7547,  7431,  7314,  7193,  7071,  6947,  6820,  6691,  6561,
     6428,  6293,  6157,  6018,  5878,  5736,  5592,  5446,  5299,  5150,
     5000,  4848,  4695,  4540,  4384,  4226,  4067,  3907,  3746,  3584,
     3420,  3256,  3090,  2924,  2756,  2588,  2419,  2250,  2079,  1908,
     1736,  1564,  1392,  1219,  1045,   872,   698,   523,   349,   175,
        0,
};

// Angle 0-359 in degrees, by quadrant from the table.
int Cos(int a) {
    if (a <= 90) return kCos[a];
    if (a <= 180) return -kCos[180 - a];
    if (a <= 270) return -kCos[a - 180];
    return kCos[360 - a];
}

int Sin(int a) {
    if (a <= 90) return kCos[90 - a];
    if (a <= 180) return kCos[a - 90];
    if (a <= 270) return -kCos[270 - a];
    return -kCos[a - 270];
}

bool AngleOk(int a) { return a >= 0 && a <= 359; }

// Each product scaled down on its own, quotients truncated toward zero.
long Term(long v, int trig) { return v * trig / 10000; }

}  // namespace

bool RotatePoints(const int16_t* params, const int16_t* model, int16_t* rotated) {
    int a = params[kAngleA], b = params[kAngleB], c = params[kAngleC];
    if (!AngleOk(a) || !AngleOk(b) || !AngleOk(c)) return false;
    long cx = params[kCx], cy = params[kCy], cz = params[kCz];
    long sx = params[kSx], sy = params[kSy], sz = params[kSz];
    for (int i = 0; i < params[kPoints]; i++) {
        long x = model[3 * i] + params[kTx];
        long y = model[3 * i + 1] + params[kTy];
        long z = model[3 * i + 2] + params[kTz];
        long dx = x - cx, dz = z - cz;   // angle A
        x = cx + (Term(dx, Cos(a)) - Term(dz, Sin(a))) * sx / 100;
        z = cz + (Term(dx, Sin(a)) + Term(dz, Cos(a))) * sz / 100;
        long dy = y - cy;                // angle B
        dz = z - cz;
        y = cy + (Term(dy, Cos(b)) + Term(dz, Sin(b))) * sy / 100;
        z = cz + (-Term(dy, Sin(b)) + Term(dz, Cos(b))) * sz / 100;
        dx = x - cx;                     // angle C
        dy = y - cy;
        x = cx + (Term(dx, Cos(c)) + Term(dy, Sin(c))) * sx / 100;
        y = cy + (-Term(dx, Sin(c)) + Term(dy, Cos(c))) * sy / 100;
        rotated[3 * i] = int16_t(x);
        rotated[3 * i + 1] = int16_t(y);
        rotated[3 * i + 2] = int16_t(z);
    }
    return true;
}

void ProjectPoints(const int16_t* params, const int16_t* rotated, int16_t* projected) {
    long long cx = params[kCx], cy = params[kCy], d = params[kDistance];
    for (int i = 0; i < params[kPoints]; i++) {
        long long x = rotated[3 * i], y = rotated[3 * i + 1], z = rotated[3 * i + 2];
        if (z + d != 0) {   // where z + d is 0 the point passes unprojected
            long long k = d * 1000 / (z + d);
            x = cx + k * (x - cx) / 1000;
            y = cy + k * (y - cy) / 1000;
        }
        projected[2 * i] = int16_t(x);
        projected[2 * i + 1] = int16_t(y);
    }
}

namespace {

constexpr int kClipRight = 639, kClipBottom = 479;
enum { kLeftOf = 1, kRightOf = 2, kAbove = 4, kBelow = 8 };

int Outcode(long long x, long long y) {
    return (x < 0 ? kLeftOf : x > kClipRight ? kRightOf : 0) |
           (y < 0 ? kAbove : y > kClipBottom ? kBelow : 0);
}

// a + (b - a) * num / den, rounded to the nearest integer.
long long Between(long long a, long long b, long long num, long long den) {
    long long q = (b - a) * num * 2 / den;
    return a + (q + (q < 0 ? -1 : 1)) / 2;
}

}  // namespace

bool ClipLine(int16_t* segment) {
    long long x1 = segment[0], y1 = segment[1], x2 = segment[2], y2 = segment[3];
    int code1 = Outcode(x1, y1), code2 = Outcode(x2, y2);
    // Each round moves one outside end point onto the edge it lies beyond.
    for (int round = 0; round < 8 && (code1 | code2); round++) {
        if (code1 & code2) return false;
        bool first = code1 != 0;
        int code = first ? code1 : code2;
        long long x, y;
        if (code & kAbove || code & kBelow) {
            y = code & kAbove ? 0 : kClipBottom;
            x = Between(x1, x2, y - y1, y2 - y1);
        } else {
            x = code & kLeftOf ? 0 : kClipRight;
            y = Between(y1, y2, x - x1, x2 - x1);
        }
        if (first) {
            x1 = x, y1 = y, code1 = Outcode(x, y);
        } else {
            x2 = x, y2 = y, code2 = Outcode(x, y);
        }
    }
    if (code1 | code2) return false;
    segment[0] = int16_t(x1), segment[1] = int16_t(y1);
    segment[2] = int16_t(x2), segment[3] = int16_t(y2);
    return true;
}
