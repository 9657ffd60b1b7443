// The sprite sheet and the Zeruziz Ivav: every figure clean against its mask, the
// walk-in, the pose composed over the page, the pass count, the halves of the window,
// the page given back, and a missing sheet.
#include <filesystem>
#include "core/commands.h"
#include "core/editor_state.h"
#include "files/system_pictures.h"
#include "platform/services.h"
#include "tests/tools_fixture.h"

namespace {

// A figure and its mask on the sheet as it lies at (320, 0).
struct SheetPair {
    const char* name;
    int left, right, figureTop, figureBottom, maskLeft, maskTop, maskBottom;
};
void PrintTo(const SheetPair& p, std::ostream* os) { *os << p.name; }

const SheetPair kPairs[] = {
    {"pose1", 324, 362, 8, 63, 324, 68, 113}, {"pose2", 364, 404, 8, 63, 364, 68, 119},
    {"pose3", 404, 447, 8, 63, 404, 68, 119}, {"pose4", 450, 495, 8, 63, 450, 68, 119},
    {"pose5", 498, 541, 8, 63, 498, 68, 119}, {"pose6", 543, 585, 8, 63, 543, 68, 119},
    {"pose7", 590, 634, 8, 63, 590, 68, 119}, {"pencil", 321, 335, 122, 135, 354, 122, 135},
};

// The built sheet, read through the system-picture reader.
ImageBuffer LoadBuiltSheet() {
    SetDataDirectory(BUILD_DATA_DIR);
    ImageBuffer buf = MakeBuffer(8, 0, 10000);
    EXPECT_TRUE(LoadSystemPicture("RUV.PIC", buf));
    SetDataDirectory("");
    return buf;
}

// Colour of sheet pixel (x, y) (screen columns from 320) in the Plane image.
int SheetPixel(const ImageBuffer& sheet, int x, int y) {
    const auto& b = sheet.bytes;
    int rows = b[0] | b[1] << 8, rowBytes = b[2] | b[3] << 8, c = 0;
    x -= 320;
    for (int plane = 3, k = 0; plane >= 0; plane--, k++) {
        uint8_t byte = b[6 + (k * rows + y) * rowBytes + x / 8];
        c |= ((byte >> (7 - x % 8)) & 1) << plane;
    }
    return c;
}

int MaskAt(const ImageBuffer& sheet, const SheetPair& p, int i, int j) {
    return p.maskTop + j <= p.maskBottom ? SheetPixel(sheet, p.maskLeft + i, p.maskTop + j) : 0;
}

class SpriteSheetTest : public ::testing::TestWithParam<SheetPair> {};

TEST_P(SpriteSheetTest, FigureIsClearWhereverItsMaskIsAndTheMaskIsZeroOrFifteen) {
    StartBlankPage("", 5);
    ImageBuffer sheet = LoadBuiltSheet();
    const SheetPair& p = GetParam();
    int opaque = 0, bad = 0;
    for (int j = 0; j <= p.figureBottom - p.figureTop; j++)
        for (int i = 0; i <= p.right - p.left; i++) {
            int mask = MaskAt(sheet, p, i, j);
            int figure = SheetPixel(sheet, p.left + i, p.figureTop + j);
            if ((mask != 0 && mask != 15) || (mask == 0 && figure != 0)) {
                if (++bad <= 3) ADD_FAILURE() << "at " << i << "," << j << ": mask " << mask
                                              << ", figure " << figure;
            }
            opaque += mask == 15;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(opaque, std::string(p.name) == "pencil" ? 20 : 400) << "a figure to see";
}

INSTANTIATE_TEST_SUITE_P(Pairs, SpriteSheetTest, ::testing::ValuesIn(kPairs));

// The fool on the white test page, with the built sheet in the data directory.
class FoolTest : public ToolsTest {
protected:
    void SetUp() override { SetDataDirectory(BUILD_DATA_DIR); }
    void TearDown() override {
        SetDataDirectory("");
        ToolsTest::TearDown();
    }
    // Stripes of colours 1 to 3 under the fool's places, so the page shows through.
    static void StripedPage() {
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++)
                if ((x + y) % 7 < 3) SetPixel(x, y, 1 + (x + y) % 7);
        TakeSnapshot();
    }
    // Which pose the 51 x 56 box at (x, y) shows over the page `before`, 0 for none.
    static int PoseShown(int x, int y, const std::vector<uint8_t>& before) {
        ImageBuffer sheet = LoadBuiltSheet();
        for (int k = 0; k < 7; k++) {
            const SheetPair& p = kPairs[k];
            bool same = true;
            for (int j = 0; j < 56 && same; j++)
                for (int i = 0; i < 51 && same; i++) {
                    int page = before[(y + j) * 640 + x + i];
                    int want = page;
                    if (i <= p.right - p.left && MaskAt(sheet, p, i, j) == 15)
                        want = SheetPixel(sheet, p.left + i, p.figureTop + j);
                    same = At(x + i, y + j) == want;
                }
            if (same) return k + 1;
        }
        return 0;
    }
};

TEST_F(FoolTest, WalksInToColumn250ShowingAPoseOverThePage) {
    StartEditor();
    StripedPage();
    auto before = Screen();
    ToggleFool();
    EXPECT_EQ(ed.foolOn, -1);
    EXPECT_EQ(ed.foolX, 250);
    EXPECT_NE(PoseShown(250, 50, before), 0);
    // The page outside the fool's box is as it was.
    int changed = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++)
            if (!(x >= 250 && x <= 300 && y >= 50 && y <= 105))
                changed += At(x, y) != before[y * 640 + x];
    EXPECT_EQ(changed, 0);
}

TEST_F(FoolTest, PoseChangesOnEveryThirtyFirstPassAndWaitsForATick) {
    StartEditor();
    ToggleFool();
    for (int pass = 1; pass <= 30; pass++) {
        long long clock = TestClockMs();
        FoolStep(250, 50, 250, 50, 0);
        ASSERT_EQ(ed.foolFrame, pass);
        ASSERT_EQ(TestClockMs(), clock) << "only counted";
    }
    long long clock = TestClockMs();
    FoolStep(250, 50, 250, 50, 0);
    EXPECT_EQ(ed.foolFrame, 0);
    EXPECT_GT(TestClockMs(), clock) << "a new pose waits for the next tick";
    FillBox(250, 50, 300, 105, 15);   // the white page under it
    auto page = Screen();
    ToggleFool();   // off
    ToggleFool();   // on again over the white page
    EXPECT_NE(PoseShown(250, 50, page), 0);
}

TEST_F(FoolTest, ASpeedBelowFiveIsRaisedByTheNextStep) {
    StartEditor();
    ToggleFool();
    ed.foolSpeed = 6;
    DispatchCommand(std::string("\0<", 2));
    EXPECT_EQ(ed.foolSpeed, 4);
    FoolStep(250, 50, 250, 50, 0);
    EXPECT_EQ(ed.foolSpeed, 5);
}

TEST_F(FoolTest, TurningItOffGivesBackExactlyThePageUnderIt) {
    StartEditor();
    StripedPage();
    auto before = Screen();
    ToggleFool();
    for (int i = 0; i < 100; i++) FoolStep(250, 50, 250, 50, 0);
    ToggleFool();
    EXPECT_EQ(ed.foolOn, 0);
    EXPECT_EQ(foolFrames.lastElement, 0);
    EXPECT_EQ(Differences(before, 319), 0);
}

struct HalfCase {
    const char* keys;
    int foolX;
};
void PrintTo(const HalfCase& c, std::ostream* os) { *os << c.keys; }

class FoolHalfTest : public FoolTest, public ::testing::WithParamInterface<HalfCase> {};

// From column 159: the fool keeps to the half of the window away from the cursor.
TEST_P(FoolHalfTest, KeepsAwayFromTheCursor) {
    StartEditor(std::string("d") + GetParam().keys);
    StripedPage();
    auto before = Screen();
    EXPECT_THROW(DrawingLoop(), OutOfKeys);
    EXPECT_EQ(ed.foolX, GetParam().foolX);
    EXPECT_NE(PoseShown(GetParam().foolX, 50, before), 0);
    int other = GetParam().foolX == 250 ? 15 : 250;
    for (int y = 50; y <= 105; y++)
        for (int x = other; x <= other + 50; x++)
            ASSERT_EQ(At(x, y), before[y * 640 + x]) << "the page is back at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FoolHalfTest,
    ::testing::Values(HalfCase{"<Right>", 250}, HalfCase{"<Right*2>", 15},
                      HalfCase{"<Right*2><Left>", 15}, HalfCase{"<Right*2><Left*2>", 250},
                      HalfCase{"<PgUp>", 250}, HalfCase{"<PgUp*2>", 250},   // 160 to 161 is no crossing
                      HalfCase{"<Right><PgDn>", 250}, HalfCase{"<Right*2><Home>", 15},
                      HalfCase{"<Right*2><Home><End>", 250}));

class FoolWithoutSheetTest : public FoolTest {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / "pixmonger-nosheet";
        std::filesystem::create_directories(dir);
        SetDataDirectory(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        FoolTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(FoolWithoutSheetTest, ShowsErrorFourAndStaysOff) {
    StartEditor("x");
    auto before = Screen();
    ToggleFool();
    EXPECT_EQ(menuLines[1], "Error: RUV.PIC Not found      ");
    EXPECT_EQ(ed.foolOn, 0);
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_EQ(Differences(before, 319), 0);
    FoolStep(250, 50, 250, 50, -1);   // the loops' calls do nothing
    EXPECT_EQ(Differences(before, 319), 0);
}

}  // namespace
