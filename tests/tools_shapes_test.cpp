// The regular and adjustable shapes on the test machine: menus, prompts, the pixels
// of boxes, blocks and lines, the ellipse conventions, the key-repeat steps, the
// curve's keys and the stretched shapes' saved background.
#include "core/commands.h"
#include "dialogs/dialogs.h"
#include "tests/tools_fixture.h"
#include "tools/tool_support.h"

namespace {

using ToolsShapesTest = ToolsTest;

// ---- key-repeat steps ----

TEST(ToolsKeyRepeatTest, HeldKeyStepsUpAtFifteenAndTwentySixRepeats)
{
    KeyRepeat r;
    for (int press = 1; press <= 130; press++) {
        CountKeyRepeat(r, "x");
        int repeatNo = press - 1;   // the first press is no repeat
        // The first fifteen presses (repeats 0 to 14) give step 1, presses 16 to 26 (repeats 15 to
        // 25) give 5, and press 27 is the first with 15. The loop runs on to press 130, so it also
        // passes the point where the count falls back.
        int expected = repeatNo <= 14 ? 1 : repeatNo <= 25 ? 5 : 15;
        ASSERT_EQ(r.step, expected) << "press " << press;
    }
    // Repeat 101 counts as 26 again, so the step stays 15.
    KeyRepeat s;
    // The first press is no repeat, so 102 presses make exactly 101 repeats and the loop ends on
    // the one where the count falls back. It returns to 26 and not to 0 because a lower count
    // would slow a key that is still held.
    for (int press = 1; press <= 102; press++) CountKeyRepeat(s, "x");
    EXPECT_EQ(s.count, 26);
    EXPECT_EQ(s.step, 15);
}

TEST(ToolsKeyRepeatTest, AlternatingKeysKeepStepOne)
{
    KeyRepeat r;
    // Even passes press Down and odd ones Right, so the last pass, i = 59, leaves Right as the
    // remembered key. The press after the loop depends on that: with an odd number of passes it
    // would be one more change of key and the count would be 0.
    for (int i = 0; i < 60; i++) {
        CountKeyRepeat(r, i % 2 ? kKeyRight : kKeyDown);
        ASSERT_EQ(r.step, 1);
    }
    CountKeyRepeat(r, kKeyRight);   // the last key was Right: a repeat
    EXPECT_EQ(r.count, 1);
}

// ---- regular shapes ----

TEST_F(ToolsShapesTest, EscInTheShapeMenuLeavesThePage)
{
    // Esc is the whole script. A tool that asked for another key would end in OutOfKeys and fail
    // the test, so this also shows that the menu closes at the first Esc.
    StartEditor("<Esc>");
    auto before = Screen();
    RegularShapes();
    EXPECT_EQ(Differences(before), 0);
}

struct StraightCase {
    const char* name;
    const char* keys;
    int x1, y1, x2, y2, colour;
    enum { kLine, kBox, kBlock } kind;
};
// The case by its name in test output.
void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }


class ToolsStraightShapeTest : public ToolsTest,
                          public ::testing::WithParamInterface<StraightCase> {};

// Works out from the corners alone which pixels belong to the shape, checks the colour of each and
// counts them. The number of changed pixels must then equal that count. This holds only while a
// case's colour differs from what was on the screen before, so a white shape on the white page
// could not be tested here.
TEST_P(ToolsStraightShapeTest, DrawsExactlyTheShape)
{
    const StraightCase& c = GetParam();
    StartEditor(c.keys);
    auto before = Screen();
    RegularShapes();
    int expected = 0;
    int xl = std::min(c.x1, c.x2), xr = std::max(c.x1, c.x2);
    int yt = std::min(c.y1, c.y2), yb = std::max(c.y1, c.y2);
    for (int y = 0; y < 350; y++) {
        for (int x = 0; x < 640; x++) {
            bool in = false;
            if (c.kind == StraightCase::kBlock) in = x >= xl && x <= xr && y >= yt && y <= yb;
            if (c.kind == StraightCase::kBox)
                in = x >= xl && x <= xr && y >= yt && y <= yb &&
                     (x == xl || x == xr || y == yt || y == yb);
            // A pixel is on the line when both cross products agree: from (10, 20) to (30, 40),
            // the pixel (15, 25) gives 5 * 20 on each side. Slopes other than these would depend
            // on how the line routine rounds, which this formula does not follow. For level and
            // upright lines the bounding box alone is enough.
            if (c.kind == StraightCase::kLine)   // the cases are 45-degree or straight
                in = x >= xl && x <= xr && y >= yt && y <= yb &&
                     (xl == xr || yt == yb ||
                      (x - c.x1) * (c.y2 - c.y1) == (y - c.y1) * (c.x2 - c.x1));
            if (in) {
                ASSERT_EQ(At(x, y), c.colour) << x << "," << y;
                expected++;
            }
        }
    }
    // Nothing else changed: the menu and the prompts are gone.
    EXPECT_EQ(Differences(before), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ToolsStraightShapeTest,
    ::testing::Values(
        StraightCase{"Box", "<Down*2><Enter>10<Enter>20<Enter>30<Enter>40<Enter>1<Enter>",
                     10, 20, 30, 40, 1, StraightCase::kBox},
        StraightCase{"BoxOnePixel", "<Down*2><Enter>50<Enter>60<Enter>50<Enter>60<Enter>2<Enter>",
                     50, 60, 50, 60, 2, StraightCase::kBox},
        StraightCase{"BlockReversed", "<Down*3><Enter>30<Enter>40<Enter>10<Enter>20<Enter>3<Enter>",
                     30, 40, 10, 20, 3, StraightCase::kBlock},
        StraightCase{"BlockPastThePage",
                     "<Down*3><Enter>300<Enter>340<Enter>320<Enter>350<Enter>5<Enter>",
                     300, 340, 320, 349, 5, StraightCase::kBlock},
        StraightCase{"LineDiagonal", "<Down><Enter>10<Enter>20<Enter>30<Enter>40<Enter>4<Enter>",
                     10, 20, 30, 40, 4, StraightCase::kLine},
        StraightCase{"LineBackwards", "<Down><Enter>90<Enter>7<Enter>40<Enter>7<Enter>6<Enter>",
                     90, 7, 40, 7, 6, StraightCase::kLine},
        // Esc in a prompt clears it: Enter then takes the default.
        StraightCase{"LineEscTakesDefaults",
                     "<Down><Enter>5<Esc><Enter><Enter>0<Enter><Enter>12<Enter>",
                     0, 0, 0, 349, 12, StraightCase::kLine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsShapesTest, BlockDefaultsCoverThePage)
{
    // The first Enter picks the block and the next four accept the default corners; only the
    // colour is typed, because a block in another colour than white is needed to see it.
    StartEditor("<Down*3><Enter><Enter><Enter><Enter><Enter>9<Enter>");
    RegularShapes();
    EXPECT_TRUE(AllOf(0, 0, 319, 349, 9));
}

TEST_F(ToolsShapesTest, CircleDefaultsDrawABlackEllipseOfRadiusTen)
{
    // One Enter for the menu's first item, then one for each of the seven prompts: centre x and y,
    // radius, colour, start angle, end angle and eccentricity.
    StartEditor("<Enter><Enter*7>");
    auto before = Screen();
    RegularShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x1, 150);
    EXPECT_EQ(b.x2, 170);
    // The default eccentricity is 50, so the half height is 10 * 50 / 55 = 9.09, which rounds to
    // 9.
    EXPECT_EQ(b.y1, 174 - 9);
    EXPECT_EQ(b.y2, 174 + 9);
    EXPECT_EQ(At(150, 174), 0);
    EXPECT_EQ(At(170, 174), 0);
    EXPECT_EQ(At(160, 165), 0);
    EXPECT_EQ(At(160, 183), 0);
    // The longest prompts reach past the page, where nothing restores them.
    EXPECT_EQ(Differences(before, 319), b.count);
}

// One full ellipse of radius 20 and the half axes it must have. Eccentricity 55 is the round one.
// Below it the width stays at the radius and the height becomes radius * e / 55; above it the
// height stays and the width becomes radius * 55 / e.
struct EllipseCase {
    const char* name;
    const char* eccentricity;
    int halfWidth, halfHeight;
};
// The case by its name in test output.
void PrintTo(const EllipseCase& c, std::ostream* os) { *os << c.name; }


class ToolsEllipseTest : public ToolsTest, public ::testing::WithParamInterface<EllipseCase> {};

TEST_P(ToolsEllipseTest, HalfAxesFollowTheEccentricity)
{
    const EllipseCase& c = GetParam();
    // Centre (100, 100), radius 20, colour 1, full turn.
    StartEditor(std::string("<Enter>100<Enter>100<Enter>20<Enter>1<Enter><Enter><Enter>") +
                c.eccentricity + "<Enter>");
    RegularShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x1, 100 - c.halfWidth);
    EXPECT_EQ(b.x2, 100 + c.halfWidth);
    EXPECT_EQ(b.y1, 100 - c.halfHeight);
    EXPECT_EQ(b.y2, 100 + c.halfHeight);
    // The bounding box gives only the extent, so two end points are checked as well. In the Flat
    // case halfHeight is 0 and the second point is the centre itself, which is drawn because the
    // ellipse has collapsed to a single row.
    EXPECT_EQ(At(100 + c.halfWidth, 100), 1);
    EXPECT_EQ(At(100, 100 - c.halfHeight), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ToolsEllipseTest,
    ::testing::Values(EllipseCase{"Round", "55", 20, 20},
                      EllipseCase{"Flat", "1", 20, 0},         // 20 / 55 rounds to 0
                      EllipseCase{"Tall", "999", 1, 20},       // 20 * 55 / 999 = 1.1
                      EllipseCase{"Default", "50", 20, 18}),   // 20 * 50 / 55 = 18.2
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsShapesTest, QuarterArcRunsFromTheTopToTheLeft)
{
    StartEditor("<Enter>100<Enter>100<Enter>20<Enter>1<Enter>90<Enter>180<Enter>55<Enter>");
    RegularShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x1, 80);
    EXPECT_EQ(b.x2, 100);
    EXPECT_EQ(b.y1, 80);
    EXPECT_EQ(b.y2, 100);
    EXPECT_EQ(At(100, 80), 1);
    EXPECT_EQ(At(80, 100), 1);
}

TEST_F(ToolsShapesTest, CircleCentreStaysOnScreenWhenScrolled)
{
    // Coordinates are page lines, not window rows.
    StartEditor("<Enter>100<Enter>300<Enter>5<Enter>2<Enter><Enter><Enter>55<Enter>");
    ed.viewTop = 149;
    RegularShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.y1, 295);
    EXPECT_EQ(b.y2, 305);
}

// ---- adjustable shapes: menu and memory ----

TEST_F(ToolsShapesTest, EscInTheToolMenuLeavesThePageAndShrinksTheBuffer)
{
    StartEditor("<Esc>");
    auto before = Screen();
    AdjustableShapes();
    EXPECT_EQ(Differences(before), 0);
    // Leaving from the menu has to give the work buffer back too, although no shape was run.
    EXPECT_EQ(workImage.lastElement, 0);
}

TEST_F(ToolsShapesTest, FailedResizeShowsTheErrorBoxAndNoMenu)
{
    StartEditor("");
    FailNextResizes(1);
    // With no keys to come, the tool is stopped while the error box is still on the screen, so
    // that its pixels can be looked at.
    EXPECT_THROW(AdjustableShapes(), OutOfKeys);   // waiting in the error box
    EXPECT_EQ(At(16, 16), ed.menuBackColor);       // the box at window (20, 20)
    StartEditor("<Enter>");
    // The first failure was used up above, so it is armed again, right before the tool that has to
    // meet it.
    FailNextResizes(1);
    auto before = Screen();
    AdjustableShapes();                            // Enter closed the box; no menu came
    EXPECT_EQ(Differences(before), 0);
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_EQ(workImage.lastElement, 0);
}

// ---- the curve ----

TEST_F(ToolsShapesTest, CurveEnterKeepsTheStartingEllipse)
{
    StartEditor("<Down><Enter><Enter>");
    auto before = Screen();
    AdjustableShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x1, 159 - 40);
    EXPECT_EQ(b.x2, 159 + 40);
    EXPECT_EQ(b.y1, 100 - 36);   // 40 * 50 / 55 = 36.4
    EXPECT_EQ(b.y2, 100 + 36);
    EXPECT_EQ(At(199, 100), 0);
    // Compared over the full screen width, so a remnant of the menu, on or off the page, would
    // make the two counts differ.
    EXPECT_EQ(Differences(before), b.count);
    EXPECT_EQ(workImage.lastElement, 0);
}

TEST_F(ToolsShapesTest, CurveEscAndQuitLeaveThePage)
{
    for (const char* end : {"<Esc>", "q", "Q"}) {
        // A > outside a tag is the key itself: this is twenty Rights, two > and a +. The curve has
        // been moved, enlarged and recoloured before it is given up, so each picture on the way
        // must be erased as well.
        StartEditor(std::string("<Down><Enter><Right*20>>>+") + end);
        auto before = Screen();
        AdjustableShapes();
        EXPECT_EQ(Differences(before), 0) << end;
    }
}

TEST_F(ToolsShapesTest, CurveKeysMoveSizeAndColourIt)
{
    // 20 Rights: 15 of step 1, 5 of step 5 -> 40; radius 40 + 3; colour 0 + 2.
    StartEditor("<Down><Enter><Right*20>>>>++<Enter>");
    ed.drawColor = 0;
    AdjustableShapes();
    Box b = PixelsOtherThan(15);
    // A change of key starts again at step 1. Had > and + inherited step 5 from the held Right,
    // the radius would be 55 and the colour 10.
    EXPECT_EQ(b.x1, 199 - 43);
    EXPECT_EQ(b.x2, 199 + 43);
    EXPECT_EQ(At(199 + 43, 100), 2);
    EXPECT_EQ(ed.drawColor, 0);   // the curve's colour is its own
}

TEST_F(ToolsShapesTest, CurveRadiusStopsAtZero)
{
    // The radius of 40 is used up after twenty presses (15 * 1 + 5 * 5), so the other forty push
    // against the limit.
    StartEditor("<Down><Enter><lt*60><Enter>");
    AdjustableShapes();
    Box b = PixelsOtherThan(15);
    // At radius 0 either nothing or the centre pixel is accepted.
    EXPECT_LE(b.count, 1);
    if (b.count) {
        EXPECT_EQ(b.x1, 159);
        EXPECT_EQ(b.y1, 100);
    }
}

// One key applied to one curve. The step is given directly, so these cases do not depend on the
// key-repeat count.
struct CurveKeyCase {
    const char* name;
    CurveShape before;
    const char* key;
    int step;
    CurveShape after;
};
// The case by its name in test output.
void PrintTo(const CurveKeyCase& c, std::ostream* os) { *os << c.name; }


class ToolsCurveKeyTest : public ToolsTest, public ::testing::WithParamInterface<CurveKeyCase> {};

TEST_P(ToolsCurveKeyTest, AppliesTheKey)
{
    StartEditor();
    const CurveKeyCase& c = GetParam();
    CurveShape v = c.before;
    std::string key = c.key;
    // A string built from a C string ends at the first NUL, so the table cannot hold the real
    // two-character key and the NUL is put in afterwards. The length check leaves one-character
    // keys alone.
    if (key.size() == 2 && key[0] == '0') key[0] = '\0';   // "0H" stands for NUL "H"
    ApplyCurveKey(v, key, c.step);
    // All the fields are compared, so a key that also changed something besides its own value
    // would fail.
    EXPECT_EQ(v.x, c.after.x);
    EXPECT_EQ(v.y, c.after.y);
    EXPECT_EQ(v.colour, c.after.colour);
    EXPECT_EQ(v.radius, c.after.radius);
    EXPECT_FLOAT_EQ(v.startDegrees, c.after.startDegrees);
    EXPECT_FLOAT_EQ(v.endDegrees, c.after.endDegrees);
    EXPECT_FLOAT_EQ(v.eccentricity, c.after.eccentricity);
}

constexpr CurveShape kC{100, 100, 5, 40, 0, 360, 50};
// The curve is passed by value, so the changes go to a copy. The helpers below likewise start from
// a copy of kC and change only what their case is about.
CurveShape With(CurveShape c, int x, int y) { c.x = x; c.y = y; return c; }
CurveShape Colour(int k) { CurveShape c = kC; c.colour = k; return c; }
CurveShape Radius(int r) { CurveShape c = kC; c.radius = r; return c; }
CurveShape Angles(float s, float e) { CurveShape c = kC; c.startDegrees = s; c.endDegrees = e; return c; }
CurveShape Ecc(float e) { CurveShape c = kC; c.eccentricity = e; return c; }

// Position, radius and eccentricity stop at their limits: 310 + 15 gives 319, 3 - 5 gives radius 0
// or eccentricity 1. Colours and angles wrap, but to the far end and not by the remainder: colour
// 12 + 5 gives 0, not 1, and 3 - 5 gives 15, not 14. An angle past 360 becomes 0 and one below 0
// becomes 360. Eccentricity has no upper limit.
INSTANTIATE_TEST_SUITE_P(
    Curve, ToolsCurveKeyTest,
    ::testing::Values(
        CurveKeyCase{"Up", kC, "0H", 5, With(kC, 100, 95)},
        CurveKeyCase{"Down", kC, "0P", 15, With(kC, 100, 115)},
        CurveKeyCase{"Left", kC, "0K", 1, With(kC, 99, 100)},
        CurveKeyCase{"Right", kC, "0M", 5, With(kC, 105, 100)},
        CurveKeyCase{"Home", kC, "0G", 5, With(kC, 95, 95)},
        CurveKeyCase{"PgUp", kC, "0I", 5, With(kC, 105, 95)},
        CurveKeyCase{"End", kC, "0O", 5, With(kC, 95, 105)},
        CurveKeyCase{"PgDn", kC, "0Q", 5, With(kC, 105, 105)},
        CurveKeyCase{"CentreStaysTopLeft", With(kC, 3, 2), "0G", 15, With(kC, 0, 0)},
        CurveKeyCase{"CentreStaysBottomRight", With(kC, 310, 340), "0Q", 15, With(kC, 319, 349)},
        CurveKeyCase{"PlusWrapsPastFifteen", Colour(12), "+", 5, Colour(0)},
        CurveKeyCase{"PlusAtFifteen", Colour(15), "+", 1, Colour(0)},
        CurveKeyCase{"Plus", Colour(3), "+", 5, Colour(8)},
        CurveKeyCase{"MinusWrapsBelowZero", Colour(3), "-", 5, Colour(15)},
        CurveKeyCase{"MinusAtZero", Colour(0), "-", 1, Colour(15)},
        CurveKeyCase{"RadiusUp", kC, ">", 15, Radius(55)},
        CurveKeyCase{"RadiusDown", kC, "<", 5, Radius(35)},
        CurveKeyCase{"RadiusStopsAtZero", Radius(3), "<", 5, Radius(0)},
        CurveKeyCase{"StartUpWraps", Angles(360, 360), "S", 1, Angles(0, 360)},
        CurveKeyCase{"StartDownWraps", Angles(0, 360), "s", 1, Angles(360, 360)},
        CurveKeyCase{"StartUp", Angles(10, 360), "S", 5, Angles(15, 360)},
        CurveKeyCase{"EndUpWraps", Angles(0, 360), "E", 1, Angles(0, 0)},
        CurveKeyCase{"EndDownWraps", Angles(0, 0), "e", 1, Angles(0, 360)},
        CurveKeyCase{"EndDown", Angles(0, 360), "e", 15, Angles(0, 345)},
        CurveKeyCase{"FlatterStopsAtOne", Ecc(3), "A", 5, Ecc(1)},
        CurveKeyCase{"Flatter", Ecc(50), "A", 5, Ecc(45)},
        CurveKeyCase{"TallerWithoutLimit", Ecc(990), "a", 15, Ecc(1005)},
        CurveKeyCase{"OtherKey", kC, "x", 15, kC}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the stretched shapes ----

TEST_F(ToolsShapesTest, ConnectingLinesChainAtEnter)
{
    StartEditor("<Enter><Right*10><Enter><Down*10><Esc>");
    auto before = Screen();
    AdjustableShapes();
    EXPECT_TRUE(AllOf(159, 100, 169, 100, 0));
    EXPECT_TRUE(AllOf(169, 100, 169, 110, 0));
    // Each line has 11 pixels and they share the corner (169, 100), which makes 21. The second
    // line counts although Esc ended it: here Esc leaves the tool without taking back what is
    // drawn.
    EXPECT_EQ(Differences(before), 21);
}

TEST_F(ToolsShapesTest, HeldRightAcceleratesByTheRepeatCount)
{
    // 15 presses of 1, 11 of 5, 4 of 15: corner 2 ends 130 to the right.
    StartEditor("<Down*2><Enter><Right*30><Esc>");
    auto before = Screen();
    AdjustableShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x1, 159);
    EXPECT_EQ(b.x2, 289);
    EXPECT_EQ(b.y1, 100);
    EXPECT_EQ(b.y2, 100);
    // Columns 159 to 289 inclusive are 131 pixels. With no vertical move the rectangle is a single
    // row.
    EXPECT_EQ(Differences(before), 131);
}

TEST_F(ToolsShapesTest, AlternatingKeysMoveOnePixelEach)
{
    std::string keys = "<Down*3><Enter>";
    for (int i = 0; i < 20; i++) keys += "<Right><Down>";
    StartEditor(keys + "<Esc>");
    AdjustableShapes();
    Box b = PixelsOtherThan(15);
    EXPECT_EQ(b.x2, 179);
    EXPECT_EQ(b.y2, 120);
    EXPECT_TRUE(AllOf(159, 100, 179, 120, 0));
    // Together with the check above, the count shows that the block is filled and that nothing
    // else on the page has changed.
    EXPECT_EQ(b.count, 21 * 21);
}

TEST_F(ToolsShapesTest, RectangleShrinksOverItsSavedBackground)
{
    // Grow to (169, 110), shrink back by 5 each way: only the last box remains.
    StartEditor("<Down*2><Enter><PgDn*10><Home*5><Esc>");
    FillBox(150, 95, 180, 120, 3);   // a picture under the shape
    // StartEditor took the snapshot of the plain white page. Taking it again makes the undo copy
    // agree with the picture just painted.
    TakeSnapshot();
    auto before = Screen();
    AdjustableShapes();
    int expected = 0;
    for (int y = 100; y <= 105; y++)
        for (int x = 159; x <= 164; x++) {
            // Inside the edge the picture's colour 3 must be back, although the edges of smaller
            // boxes ran through there while the shape grew. The 6 by 6 box has 20 edge pixels.
            bool edge = x == 159 || x == 164 || y == 100 || y == 105;
            ASSERT_EQ(At(x, y), edge ? 0 : 3) << x << "," << y;
            expected += edge;
        }
    EXPECT_EQ(Differences(before), expected);
}

TEST_F(ToolsShapesTest, DigitKeysMoveTheWholeShape)
{
    StartEditor("<Down*3><Enter><Right*5>2224<Esc>");
    auto before = Screen();
    AdjustableShapes();
    // The block (159, 100)-(164, 100) moved down 3 and left 1.
    EXPECT_TRUE(AllOf(158, 103, 163, 103, 0));
    EXPECT_EQ(Differences(before), 6);
}

TEST_F(ToolsShapesTest, RectangleEnterOrEscBeforeAnyMoveDrawsNothing)
{
    // Both corners start at the cursor, and no pixel is set until a key has changed the shape.
    for (const char* end : {"<Enter>", "<Esc>"}) {
        StartEditor(std::string("<Down*2><Enter>") + end);
        auto before = Screen();
        AdjustableShapes();
        EXPECT_EQ(Differences(before), 0) << end;
    }
}

TEST_F(ToolsShapesTest, BlockEnterEndsTheTool)
{
    // For connecting lines Enter begins the next line, but here it finishes the tool. If the block
    // waited for more, the script would run out and the test would fail.
    StartEditor("<Down*3><Enter><PgDn*3><Enter>");   // no Esc needed
    AdjustableShapes();
    EXPECT_TRUE(AllOf(159, 100, 162, 103, 0));
}

TEST_F(ToolsShapesTest, CornersNeverLeaveThePage)
{
    StartEditor("<Down*2><Enter><Home><Esc>");
    ed.cursorX = 0;
    ed.cursorY = 0;
    auto before = Screen();
    AdjustableShapes();
    EXPECT_EQ(At(0, 0), 0);
    // Home cannot move the corner beyond (0, 0), but the key still draws the shape, here one
    // pixel.
    EXPECT_EQ(Differences(before), 1);

    StartEditor("<Down*3><Enter><PgDn*60><Esc>");
    ed.cursorX = 10;
    ed.cursorY = 10;
    ed.pageRight = 99;
    ed.pageBottom = 49;
    AdjustableShapes();
    Box b = PixelsOtherThan(15);
    // The corner is set to the edge and not stopped before it. From 10, x reaches 80 after 26
    // presses, then 95, and the next step to 110 ends at 99.
    EXPECT_EQ(b.x2, 99);
    EXPECT_EQ(b.y2, 49);
}

TEST_F(ToolsShapesTest, WholePageBlockErasesWithoutAStaleImage)
{
    // The whole page, then one line less: the last line must come back white.
    StartEditor("<Down*3><Enter><PgDn*60><Up><Esc>");
    ed.cursorX = 0;
    ed.cursorY = 0;
    AdjustableShapes();
    // Up is a new key and has step 1, so the bottom goes from 349 to 348 only.
    EXPECT_TRUE(AllOf(0, 0, 319, 348, 0));
    EXPECT_TRUE(AllOf(0, 349, 319, 349, 15));
    EXPECT_EQ(ed.errorCode, 0);
}

TEST_F(ToolsShapesTest, PlusAndMinusChangeTheDrawingColourForGood)
{
    StartEditor("<Down*3><Enter>+++<Right>-<Esc>");
    ed.drawColor = 14;
    AdjustableShapes();
    EXPECT_EQ(ed.drawColor, 0);          // 14, 15, 0, 1 and back to 0
    // The last key changes the drawing colour but does not redraw the block, so the pixel keeps
    // the 1 that was current when Right was pressed.
    EXPECT_EQ(At(160, 100), 1);          // drawn in the colour of its time
}

TEST_F(ToolsShapesTest, AngleKeysScrollTheWindow)
{
    StartEditor("<Enter>>>><lt><Esc>");
    AdjustableShapes();
    // Three > scroll down by one line each and <lt>, the script's way to write <, goes back one: 3
    // - 1 = 2. The display start of the machine must follow viewTop.
    EXPECT_EQ(ed.viewTop, 2);
    EXPECT_EQ(TheMachine().displayStartY, 2);
    StartEditor("<Enter><lt><Esc>");
    AdjustableShapes();
    EXPECT_EQ(ed.viewTop, 0);
    StartEditor("<Enter>><Esc>");
    // 149 is the furthest the window scrolls down, so the > must change nothing.
    ed.viewTop = 149;
    AdjustableShapes();
    EXPECT_EQ(ed.viewTop, 149);
}

}  // namespace
