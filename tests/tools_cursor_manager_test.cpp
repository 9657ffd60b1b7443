// The cursor manager: colour, width and height with their ranges, the fixed cursors'
// message, the styles, and the pencil from the sheet (or its stand-in) put on and off.
#include <filesystem>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/services.h"
#include "tests/tools_fixture.h"

namespace {

// The fields after style are what the editor must hold afterwards. A field the keys don't touch is
// listed with its starting value (colour 0, size 1 by 1), so a change to the wrong field fails the
// case too.
struct ManagerCase {
    const char* name;
    const char* keys;
    int style;                 // the style before
    int drawColor, width, height, styleAfter;
};
// googletest finds this by argument type and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const ManagerCase& c, std::ostream* os) { *os << c.name; }

class CursorManagerTest : public ToolsTest, public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(CursorManagerTest, SetsTheFieldAndRestoresThePage) {
    const ManagerCase& c = GetParam();
    StartEditor(c.keys);
    ed.cursorStyle = int16_t(c.style);
    auto before = Screen();
    CursorManager();
    EXPECT_EQ(ed.drawColor, c.drawColor);
    EXPECT_EQ(ed.cursorWidth, c.width);
    EXPECT_EQ(ed.cursorHeight, c.height);
    EXPECT_EQ(ed.cursorStyle, c.styleAfter);
    EXPECT_EQ(Differences(before, 319), 0);
}

// An entry of 999 is cut to the page size, 320 or 350. In the two Fixed cases the final x answers
// the message and the size stays 1 by 1. EscKeepsTheStyle starts from 2, so a fall back to style 1
// would show.
INSTANTIATE_TEST_SUITE_P(
    Items, CursorManagerTest,
    ::testing::Values(
        ManagerCase{"Colour", "<Enter><Right*2><Enter>", 1, 2, 1, 1, 1},
        ManagerCase{"Width", "<Down><Enter>5<Enter>", 1, 0, 5, 1, 1},
        ManagerCase{"WidthAtMost320", "<Down><Enter>999<Enter>", 1, 0, 320, 1, 1},
        ManagerCase{"HeightAtMost350", "<Down*2><Enter>999<Enter>", 1, 0, 1, 350, 1},
        ManagerCase{"WidthFixedForTheTarget", "<Down><Enter>x", 2, 0, 1, 1, 2},
        ManagerCase{"HeightFixedForTheTarget", "<Down*2><Enter>x", 2, 0, 1, 1, 2},
        ManagerCase{"Target", "<Down*3><Enter><Down><Enter>", 1, 0, 1, 1, 2},
        ManagerCase{"EscKeepsTheStyle", "<Down*3><Enter><Esc>", 2, 0, 1, 1, 2},
        ManagerCase{"EscInTheMainPanel", "<Esc>", 1, 0, 1, 1, 1}));

using PencilTest = ToolsTest;

// The texts are compared letter for letter, so the spellings here must match the program's. substr
// checks only the start of each line.
TEST_F(PencilTest, FixedCursorsSayWhyInFourLines) {
    StartEditor("<Down><Enter>x");
    ed.cursorStyle = 3;
    CursorManager();
    EXPECT_EQ(menuLines[1].substr(0, 23), "Cursor dimentions fixed");
    EXPECT_EQ(menuLines[2].substr(0, 22), "except with ajustabul ");
    EXPECT_EQ(menuLines[3].substr(0, 7), "cursor.");
    EXPECT_EQ(menuLines[4].substr(0, 24), "Press a key to Continyew");
}

// The pencil goes on with its mask: only its opaque pixels change, inside its box
// above and right of the cursor; choosing the target takes it off again.
void ExpectPencilOnAndOff(bool withSheet) {
    const std::string pick = "<Down*3><Enter><Down*2><Enter>";
    // Both key runs are queued at once: the first CursorManager call uses up pick, the second call
    // the rest.
    StartBlankPage(pick + "<Down*3><Enter><Down><Enter>", 5);
    auto before = ToolsTest::Screen();
    CursorManager();
    EXPECT_EQ(ed.cursorStyle, 3);
    int changed = 0, outside = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) {
            bool differs = ToolsTest::At(x, y) != before[y * 640 + x];
            // With the cursor at (159, 100) this is 15 columns by 14 rows, the cursor at the
            // bottom left.
            bool inBox = x >= 159 && x <= 173 && y >= 87 && y <= 100;
            changed += differs && inBox;
            outside += differs && !inBox;
        }
    // A loose lower bound out of 210 pixels, so that either shape passes.
    EXPECT_GT(changed, 15) << (withSheet ? "sheet" : "stand-in");
    EXPECT_EQ(outside, 0);
    CursorManager();
    EXPECT_EQ(ed.cursorStyle, 2);
    EXPECT_EQ(ToolsTest::Differences(before, 319), 0);
}

TEST_F(PencilTest, FromTheSheet) {
    SetDataDirectory(BUILD_DATA_DIR);
    ExpectPencilOnAndOff(true);
    SetDataDirectory("");
}

TEST_F(PencilTest, StandInWhenTheSheetIsMissing) {
    // Nothing is put in this directory, so the sheet can't be found there.
    auto dir = std::filesystem::temp_directory_path() / "pixmonger-nopencil";
    std::filesystem::create_directories(dir);
    SetDataDirectory(dir.string());
    // The error box waits for a key before the pencil is drawn.
    const std::string pick = "<Down*3><Enter><Down*2><Enter>x";
    StartBlankPage(pick, 5);
    auto before = Screen();
    CursorManager();
    EXPECT_EQ(ed.cursorStyle, 3);
    EXPECT_EQ(menuLines[1].substr(0, 24), "Error: RUV.PIC Not found");
    EXPECT_GT(Differences(before, 319), 15);
    SetDataDirectory("");
    std::filesystem::remove_all(dir);
}

TEST_F(PencilTest, KeepsClearOfTheTopAndRightEdges) {
    SetDataDirectory(BUILD_DATA_DIR);
    StartEditor("<Down*3><Enter><Down*2><Enter>");
    ed.cursorX = 319, ed.cursorY = 2;
    CursorManager();
    // The 15 by 14 box must fit: 304 + 14 = 318 stays left of column 319, and 13 - 13 = 0 is the
    // top row.
    EXPECT_EQ(ed.cursorX, 304);
    EXPECT_EQ(ed.cursorY, 13);
    SetDataDirectory("");
}

}  // namespace
