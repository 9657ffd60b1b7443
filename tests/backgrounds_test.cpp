// The background generator on the test machine: the colours each scheme may give,
// what lies inside and outside the region for every kind, object counts and the key
// that ends a run, the building and crystal geometry, the twin and shade colours, the
// clipping buffer's memory failure and the menus left with Esc.
#include <map>
#include <set>
#include "backgrounds/backgrounds.h"
#include "core/commands.h"
#include "platform/services.h"
#include "tests/tools_fixture.h"

namespace {

// The region (40, 40)-(118, 190): the start box (0,0)-(78,150) moved 20 keys right
// and down (15 steps of 1, 5 of 5).
const char* const kRegion = "<Right*20><Down*20>";
constexpr int kLeft = 40, kTop = 40, kRight = 118, kBottom = 190;

std::string Repeat(const char* key, int n)
{
    return n > 0 ? "<" + std::string(key) + "*" + std::to_string(n) + ">" : "";
}

// The dialog's keys: kind and scheme as menu items (100 = Esc), the count, the crystal
// size, the colour of the single-colour scheme, the region's keys.
std::string Dialog(int kind, const std::string& count, int scheme, int colour = 0,
                   const std::string& region = kRegion, int size = 40)
{
    std::string keys = kind == 100 ? "<Esc>" : Repeat("Down", kind - 1) + "<Enter>";
    keys += count + "<Enter>";
    if (kind == kCrystals) keys += std::to_string(size) + "<Enter>";
    int items = kind == kBuildings ? 4 : 6;
    keys += scheme == 100 ? "<Esc>" : Repeat("Down", scheme - 1) + "<Enter>";
    if (scheme == items) keys += std::to_string(colour) + "<Enter>";
    return keys + region + "<Enter>";
}

struct BackgroundsTest : ToolsTest {
    // Long tails: the object loop polls after every object.
    static void Start(const std::string& keys) { StartBlankPage(keys, 200000); }
    // A page of one colour, taken as the snapshot.
    static void PageOf(int colour)
    {
        FillBox(0, 0, 319, 349, colour);
        TakeSnapshot();
    }
    // The colours of the page pixels that differ from an earlier picture.
    static std::map<int, int> ChangedColours(const std::vector<uint8_t>& before)
    {
        std::map<int, int> colours;
        auto now = Screen();
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++)
                if (now[y * 640 + x] != before[y * 640 + x]) colours[now[y * 640 + x]]++;
        return colours;
    }
    // Changed page pixels outside the rectangle.
    static int ChangedOutside(const std::vector<uint8_t>& before, int x1, int y1, int x2, int y2)
    {
        auto now = Screen();
        int n = 0;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++)
                if (now[y * 640 + x] != before[y * 640 + x] && (x < x1 || x > x2 || y < y1 || y > y2)) n++;
        return n;
    }
};

// ---- scheme colours ----

struct SchemeCase {
    int scheme;
    std::set<int> colours;
};

TEST(BackgroundsSchemeTest, EachSchemeGivesExactlyItsColours)
{
    const SchemeCase cases[] = {
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {2, {8, 9, 10, 11, 12, 13, 14, 15}},
        {3, {0, 1, 2, 4, 5, 6, 8}},
        {4, {4, 12, 13, 14, 15}},
        {5, {1, 3, 8, 10, 11}},
        {0, {0}}, {6, {0}}, {100, {0}},
    };
    Randomize(1234);
    for (const SchemeCase& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 5000; i++) seen.insert(SchemeColor(c.scheme));
        EXPECT_EQ(seen, c.colours) << "scheme " << c.scheme;
    }
}

TEST(BackgroundsSchemeTest, HotColoursFavourLightRed)
{
    Randomize(99);
    const int draws = 40000;
    std::map<int, int> n;
    for (int i = 0; i < draws; i++) n[SchemeColor(4)]++;
    // 12 three times in ten, 13 once, 4, 14 and 15 twice each.
    const std::map<int, double> odds = {{4, 0.2}, {12, 0.3}, {13, 0.1}, {14, 0.2}, {15, 0.2}};
    for (auto [colour, p] : odds) EXPECT_NEAR(n[colour] / double(draws), p, 0.015) << colour;
}

TEST(BackgroundsSchemeTest, RandomBelowStaysBelowItsLimit)
{
    Randomize(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; i++) seen.insert(RandomBelow(999));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 998);
    EXPECT_EQ(RandomBelow(0), 0);
}

// ---- what lies inside and outside the region ----

struct RegionCase {
    const char* name;
    int kind, count, scheme;
    const char* region;   // keys of the selection
    int x1, y1, x2, y2;   // the region they give
};
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class BackgroundsRegionTest : public BackgroundsTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(BackgroundsRegionTest, ObjectsStayInsideTheRegion)
{
    const RegionCase& c = GetParam();
    for (double seed : {1.0, 2.0, 3.0}) {
        Start(Dialog(c.kind, std::to_string(c.count), c.scheme, 0, c.region, 60));
        PageOf(15);
        Randomize(seed);
        auto before = Screen();
        GenerateBackground();
        EXPECT_EQ(ed.selLeft, c.x1);
        EXPECT_EQ(ed.selRight, c.x2);
        EXPECT_EQ(ChangedOutside(before, c.x1, c.y1, c.x2, c.y2), 0) << "seed " << seed;
        EXPECT_GT(Differences(before, 319), 0) << "seed " << seed;
    }
}

// The start box (0,0)-(78,150) narrowed to column 0 with "4" and moved right: (40,0)-(40,150).
const char* const kColumn = "<4*30><Right*20>";

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, BackgroundsRegionTest,
    ::testing::Values(
        RegionCase{"Stars", kStars, 300, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Buildings", kBuildings, 20, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Crystals", kCrystals, 8, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Circles", kCircles, 30, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Planets", kPlanets, 30, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Lines", kLines, 30, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Rectangles", kRectangles, 30, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Rings", kRings, 30, 1, kRegion, kLeft, kTop, kRight, kBottom},
        RegionCase{"Blocks", kBlocks, 30, 1, kRegion, kLeft, kTop, kRight, kBottom},
        // The whole window with "M"; the circles reach past the page's right edge.
        RegionCase{"CirclesInTheWindow", kCircles, 60, 1, "m", 0, 0, 319, 199},
        RegionCase{"RingsInTheWindow", kRings, 60, 1, "m", 0, 0, 319, 199},
        RegionCase{"PlanetsInTheWindow", kPlanets, 60, 1, "m", 0, 0, 319, 199},
        // One column wide: every random x is the region's left column.
        RegionCase{"StarsInOneColumn", kStars, 50, 1, kColumn, 40, 0, 40, 150},
        RegionCase{"CrystalsInOneColumn", kCrystals, 5, 1, kColumn, 40, 0, 40, 150},
        RegionCase{"PlanetsInOneColumn", kPlanets, 5, 1, kColumn, 40, 0, 40, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- counts and the key that ends a run ----

struct CountCase {
    const char* name;
    int kind;
    const char* count;
    const char* after;   // what the keyboard does while the objects are drawn
    int polls;           // polls of the object loop: one an object, 70 a crystal
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class BackgroundsCountTest : public BackgroundsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BackgroundsCountTest, AKeyEndsTheRunAfterTwoMoreObjects)
{
    const CountCase& c = GetParam();
    // The same dialog with count 000 polls only for its keys.
    std::string none = Dialog(c.kind, "000", 1, 0, "m");
    Start(none);
    GenerateBackground();
    long dialogPolls = TestPolls();
    Start(Dialog(c.kind, c.count, 1, 0, "m") + c.after);
    GenerateBackground();
    EXPECT_EQ(TestPolls() - dialogPolls, c.polls);
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, BackgroundsCountTest,
    ::testing::Values(
        CountCase{"TenStars", kStars, "010", "", 10},
        CountCase{"KeyDuringTheThirdOfAHundred", kLines, "100", "<idle 2>x", 5},
        CountCase{"KeyDuringTheLastOfAHundred", kBlocks, "100", "<idle 99>x", 102},
        CountCase{"KeyDuringTheFirstOfOne", kCircles, "001", "x", 3},
        CountCase{"TwoKeys", kStars, "100", "<idle 2>xy", 6},
        CountCase{"KeyDuringTheSecondBuilding", kBuildings, "010", "<idle 1>x", 3},
        CountCase{"KeyDuringTheLastBuilding", kBuildings, "010", "<idle 9>x", 11},
        CountCase{"ThreeCrystals", kCrystals, "003", "", 210},
        // A key in the fifth line of the first crystal: it is finished, then two more.
        CountCase{"KeyDuringTheFirstCrystal", kCrystals, "010", "<idle 4>x", 210}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackgroundsTest, StarsAreOnePixelEach)
{
    for (int n : {0, 1, 7}) {
        Start(Dialog(kStars, std::to_string(n), 6, 0, "m"));
        auto before = Screen();
        GenerateBackground();
        EXPECT_EQ(Differences(before), n);
        EXPECT_EQ(ChangedColours(before)[0], n);
    }
}

TEST_F(BackgroundsTest, CountZeroStillRunsTheWholeDialog)
{
    Start(Dialog(kCrystals, "0", 6, 5, kRegion));
    ed.selRight = 7;
    auto before = Screen();
    GenerateBackground();
    EXPECT_EQ(Differences(before), 0);
    EXPECT_EQ(ed.selRight, kRight);   // the region was chosen
}

// ---- colours of the kinds ----

struct ColourCase {
    const char* name;
    int kind, scheme, colour;
    std::set<int> colours;   // what the objects may leave on a green page
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class BackgroundsColourTest : public BackgroundsTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(BackgroundsColourTest, ObjectsUseTheirSchemeAndTwinColours)
{
    const ColourCase& c = GetParam();
    Start(Dialog(c.kind, "25", c.scheme, c.colour, "m"));
    PageOf(2);
    auto before = Screen();
    GenerateBackground();
    std::set<int> seen;
    for (auto [colour, n] : ChangedColours(before)) seen.insert(colour);
    EXPECT_EQ(seen, c.colours);
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, BackgroundsColourTest,
    ::testing::Values(
        ColourCase{"RingOfCyanHasLightCyan", kRings, 6, 3, {3, 11}},
        ColourCase{"RingOfLightCyanHasCyan", kRings, 6, 11, {3, 11}},
        ColourCase{"RingOfBlackHasDarkGrey", kRings, 6, 0, {0, 8}},
        ColourCase{"PlanetOfMagentaShadesBlack", kPlanets, 6, 5, {0, 5}},
        ColourCase{"PlanetOfLightMagentaShadesMagenta", kPlanets, 6, 13, {5, 13}},
        ColourCase{"CoolStars", kStars, 5, 0, {1, 3, 8, 10, 11}},
        ColourCase{"GreyBuildings", kBuildings, 2, 0, {0, 7, 8, 15}},
        ColourCase{"OneColourBuildingsHaveYellowOrWhiteWindows", kBuildings, 4, 1, {0, 1, 14, 15}},
        // Esc in the scheme menu: everything in colour 0, windows white.
        ColourCase{"SchemeEscBuildings", kBuildings, 100, 0, {0, 15}},
        ColourCase{"SchemeEscLines", kLines, 100, 0, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- building and crystal geometry ----

// One building on a green page: a block standing on the region's bottom line, 30 to
// 60 wide unless cut at the right edge, black left, top and right sides, windows of
// 7 to 10 by 8 pixels on a 10-pixel grid, none lower than 20 above the bottom.
TEST_F(BackgroundsTest, BuildingGeometry)
{
    std::set<int> widths;
    for (int seed = 1; seed <= 40; seed++) {
        Start(Dialog(kBuildings, "1", 4, 1, kRegion));
        PageOf(2);
        Randomize(seed);
        GenerateBackground();
        Box b = PixelsOtherThan(2);
        ASSERT_GT(b.count, 0);
        ASSERT_EQ(b.y2, kBottom);
        ASSERT_GE(b.x1, kLeft);
        ASSERT_GE(b.y1, kTop);
        int w = b.x2 - b.x1;
        if (b.x2 < kRight) widths.insert(w);
        else ASSERT_LE(w, 60);
        for (int y = b.y1; y <= b.y2; y++) {
            ASSERT_EQ(At(b.x1, y), 0);
            ASSERT_EQ(At(b.x2, y), 0);
        }
        for (int x = b.x1; x <= b.x2; x++) ASSERT_EQ(At(x, b.y1), 0);
        for (int y = b.y1 + 1; y < b.y2; y++)
            for (int x = b.x1 + 1; x < b.x2; x++) {
                int colour = At(x, y);
                if (colour == 1) continue;
                ASSERT_TRUE(colour == 14 || colour == 15) << x << "," << y;
                ASSERT_GE((x - b.x1 - 4) % 10, 0);
                ASSERT_LE((x - b.x1 - 4) % 10, 9);
                ASSERT_LT((y - b.y1 - 5) % 10, 8) << "window rows are 8 high";
                ASSERT_LE(y, b.y2 - 13) << "the lowest window starts 20 above the bottom";
                ASSERT_LE(x, b.x2 - 3);
            }
    }
    for (int w : widths) EXPECT_TRUE(w == 30 || w == 40 || w == 50 || w == 60) << w;
    EXPECT_EQ(widths.size(), 4u);
}

// A region 21 lines tall ("8" pulls the bottom edge of the start box up to line 20).
TEST_F(BackgroundsTest, LowBuildingsHaveNoWindows)
{
    Start(Dialog(kBuildings, "30", 4, 1, "<8*34>"));
    PageOf(2);
    auto before = Screen();
    GenerateBackground();
    ASSERT_EQ(ed.selBottom, 20);
    auto colours = ChangedColours(before);
    EXPECT_EQ(colours.count(14) + colours.count(15), 0u);
    EXPECT_GT(colours[1], 0);
}

// Size 10: offsets -5 to 4; size 11 rounds the halves to even: -6 to 4, even only.
TEST_F(BackgroundsTest, CrystalReach)
{
    for (int size : {10, 11}) {
        for (int seed = 1; seed <= 10; seed++) {
            Start(Dialog(kCrystals, "1", 6, 0, "m", size));
            Randomize(seed);
            GenerateBackground();
            Box b = PixelsOtherThan(15);
            ASSERT_GT(b.count, 0);
            int reach = size == 10 ? 9 : 10;
            EXPECT_LE(b.x2 - b.x1, reach) << size << " " << seed;
            EXPECT_LE(b.y2 - b.y1, reach) << size << " " << seed;
        }
    }
}

// ---- failures and Esc ----

TEST_F(BackgroundsTest, NoMemoryForTheClippingBufferDrawsNothing)
{
    for (int kind : {kCircles, kPlanets, kRings}) {
        Start(Dialog(kind, "50", 1, 0, "m") + "<Enter>");
        auto before = Screen();
        // Room for the selection's edges (12,008 bytes) but not for the window (32,006).
        ImageBuffer hog = MakeBuffer(1, 0, kMemoryCeiling - MemoryInUse() - 20000 - 1);
        GenerateBackground();
        EXPECT_EQ(Differences(before, 319), 0) << kind;
        EXPECT_EQ(ed.errorCode, 0);
        EXPECT_EQ(workImage.lastElement, 0);
    }
}

TEST_F(BackgroundsTest, TheClippingBufferIsGivenBack)
{
    Start(Dialog(kRings, "5", 1, 0, "m"));
    long base = MemoryInUse();
    GenerateBackground();
    EXPECT_EQ(workImage.lastElement, 0);
    EXPECT_EQ(MemoryInUse(), base);
}

TEST_F(BackgroundsTest, EscInTheKindMenuStillAsksEverythingAndDrawsNothing)
{
    Start(Dialog(100, "50", 3, 0, kRegion));
    auto before = Screen();
    GenerateBackground();
    EXPECT_EQ(Differences(before), 0);
    EXPECT_EQ(ed.selRight, kRight);
}

TEST_F(BackgroundsTest, EscInTheRegionDrawsNothing)
{
    Start("<Down*8><Enter>50<Enter><Enter><Right*5><Esc>");
    auto before = Screen();
    GenerateBackground();
    EXPECT_EQ(Differences(before), 0);
    EXPECT_EQ(ed.selLeft, kCancelledSelection);
}

}  // namespace
