// The logo's 3D operations against numbers worked out by hand: integer cosines from
// the 0-90 degree table, every product truncated on its own, the scale applied per
// step; projection with its pass-through; clipping to (0,0)-(639,479).
#include <gtest/gtest.h>
#include <vector>
#include "platform/services.h"

namespace {

// The block with the logo's defaults: angles 340, 15, 90, centre (260, 95, -100),
// offset (230, 15, -140), scale 70 %, distance 400.
std::vector<int16_t> DefaultParams(int16_t points) {
    return {0, 340, 15, 90, 260, 95, -100, 230, 15, -140, 70, 70, 70, 400, points,
            0, 0, 0, 0, 0, 0};
}

// Only angle A, no offset, scale 100 %, centre 0.
std::vector<int16_t> OnlyAngles(int16_t a, int16_t b, int16_t c) {
    return {0, a, b, c, 0, 0, 0, 0, 0, 0, 100, 100, 100, 400, 1, 0, 0, 0, 0, 0, 0};
}

std::vector<int16_t> Rotate(const std::vector<int16_t>& params, std::vector<int16_t> point) {
    std::vector<int16_t> out(3, -999);
    EXPECT_TRUE(RotatePoints(params.data(), point.data(), out.data()));
    return out;
}

TEST(RotatePoints, FirstLogoPointWithTheDefaults) {
    // (0,0,1) + offset = (230, 15, -139).
    // A 340: cos 9397, sin -3420; dx -30, dz -39:
    //   x = 260 + (-28 - 13) * 70 / 100 = 260 - 28 = 232   (-28.191 and 13.338 truncated)
    //   z = -100 + (10 - 36) * 70 / 100 = -100 - 18 = -118
    // B 15: cos 9659, sin 2588; dy -80, dz -18:
    //   y = 95 + (-77 - 4) * 70 / 100 = 95 - 56 = 39
    //   z = -100 + (20 - 17) * 70 / 100 = -100 + 2 = -98
    // C 90: cos 0, sin 10000; dx -28, dy -56:
    //   x = 260 + (0 - 56) * 70 / 100 = 260 - 39 = 221
    //   y = 95 + (28 + 0) * 70 / 100 = 95 + 19 = 114
    EXPECT_EQ(Rotate(DefaultParams(1), {0, 0, 1}), (std::vector<int16_t>{221, 114, -98}));
}

TEST(RotatePoints, QuadrantsComeFromTheTable) {
    struct Case {
        int16_t a, b, c;
        std::vector<int16_t> in, out;
    } cases[] = {
        {0, 0, 0, {10, 20, 30}, {10, 20, 30}},
        {180, 0, 0, {10, 7, 3}, {-10, 7, -3}},
        {90, 0, 0, {10, 7, 3}, {-3, 7, 10}},      // x' = -dz, z' = dx
        {270, 0, 0, {10, 7, 3}, {3, 7, -10}},
        {135, 0, 0, {100, 0, 0}, {-70, 0, 70}},   // cos -7071, sin 7071, truncated
        {0, 90, 0, {0, 10, 4}, {0, 4, -10}},      // y' = dz, z' = -dy
        {0, 0, 90, {10, 4, 0}, {4, -10, 0}},      // x' = dy, y' = -dx
        {0, 0, 359, {10000, 0, 0}, {9998, 175, 0}},    // sin 359 = -175
        {30, 0, 0, {-33, 0, 0}, {-28, 0, -16}},   // -28.578 and -16.5 toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rotate(OnlyAngles(c.a, c.b, c.c), c.in), c.out) << c.a << " " << c.b << " " << c.c;
}

TEST(RotatePoints, ScaleAppliesInEveryStep) {
    // Angle 0 everywhere, 70 %: x shrinks in steps A and C (to 49 %), y in B and C, z in
    // A and B. dx = 100: 70 then 49; the centre stays.
    std::vector<int16_t> p = {0, 0, 0, 0, 10, 20, 30, 0, 0, 0, 70, 70, 70, 400, 1,
                              0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Rotate(p, {110, 120, 130}), (std::vector<int16_t>{59, 69, 79}));
}

TEST(RotatePoints, AnglesOutsideTheCircleFail) {
    for (int word = 1; word <= 3; word++)
        for (int16_t bad : {int16_t(-1), int16_t(360), int16_t(1000)}) {
            std::vector<int16_t> p = DefaultParams(1);
            p[word] = bad;
            std::vector<int16_t> in = {0, 0, 1}, out(3, 7);
            EXPECT_FALSE(RotatePoints(p.data(), in.data(), out.data())) << word << " " << bad;
            EXPECT_EQ(out, std::vector<int16_t>(3, 7));   // nothing written
        }
}

TEST(RotatePoints, EveryPointOfTheCount) {
    std::vector<int16_t> p = OnlyAngles(0, 0, 0);
    p[14] = 3;
    p[7] = 1;   // tx
    std::vector<int16_t> in = {1, 2, 3, 4, 5, 6, 7, 8, 9}, out(12, -1);
    ASSERT_TRUE(RotatePoints(p.data(), in.data(), out.data()));
    EXPECT_EQ(out, (std::vector<int16_t>{2, 2, 3, 5, 5, 6, 8, 8, 9, -1, -1, -1}));
}

TEST(ProjectPoints, PerspectiveTowardTheCentre) {
    std::vector<int16_t> p = DefaultParams(3);
    std::vector<int16_t> rotated = {221, 114, -98,   // z + d = 302: k = 1324
                                    100, 50, -400,   // z + d = 0: passed through
                                    300, 0, 0};      // k = 1000: unchanged
    std::vector<int16_t> projected(6, -1);
    ProjectPoints(p.data(), rotated.data(), projected.data());
    // x' = 260 + 1324 * -39 / 1000 = 260 - 51; y' = 95 + 1324 * 19 / 1000 = 95 + 25.
    EXPECT_EQ(projected, (std::vector<int16_t>{209, 120, 100, 50, 300, 0}));
}

TEST(ProjectPoints, DistanceZeroOrBelowDoesNotFail) {
    std::vector<int16_t> p = DefaultParams(2);
    p[13] = -100;
    std::vector<int16_t> rotated = {270, 105, 100, 300, 95, 50}, projected(4, 0);
    ProjectPoints(p.data(), rotated.data(), projected.data());
    // First: z + d = 0, unprojected. Second: k = -100000 / -50 = 2000: x = 260 + 80.
    EXPECT_EQ(projected, (std::vector<int16_t>{270, 105, 340, 95}));
}

TEST(ClipLine, ToThe640By480Plane) {
    struct Case {
        std::vector<int16_t> in;
        bool inside;
        std::vector<int16_t> out;
    } cases[] = {
        {{10, 20, 600, 400}, true, {10, 20, 600, 400}},
        {{0, 0, 639, 479}, true, {0, 0, 639, 479}},
        {{-10, 0, 10, 20}, true, {0, 10, 10, 20}},
        {{10, 20, -10, 0}, true, {10, 20, 0, 10}},
        {{-100, 240, 740, 240}, true, {0, 240, 639, 240}},
        {{100, -50, 100, 600}, true, {100, 0, 100, 479}},
        {{-1, -1, 1000, 1000}, true, {0, 0, 479, 479}},
        {{-10, 5, -1, 100}, false, {-10, 5, -1, 100}},
        {{640, 0, 700, 479}, false, {640, 0, 700, 479}},
        {{-10, 5, 5, -10}, false, {-10, 5, 5, -10}},      // passes the corner outside
        {{-50, 470, 100, 600}, false, {-50, 470, 100, 600}},
        {{5, 5, 5, 5}, true, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> seg = c.in;
        EXPECT_EQ(ClipLine(seg.data()), c.inside) << c.in[0] << "," << c.in[1] << " "
                                                  << c.in[2] << "," << c.in[3];
        EXPECT_EQ(seg, c.out) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
    }
}

}  // namespace
