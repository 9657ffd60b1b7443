// The status bar: the 12-hour clock, the three placement rules, the fields in their
// shadowed colours, "NDM", and the page strip given back when the bar moves.
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/services.h"
#include "tests/tools_fixture.h"

namespace {

using StatusBarTest = ToolsTest;

long long Ms(int h, int m, int s) { return ((h * 60LL + m) * 60 + s) * 1000; }

TEST_F(StatusBarTest, ClockStringIsTwelveHourWithALeadingBlank) {
    StartEditor();
    struct Case { int h, m, s; const char* text; };
    for (Case c : {Case{0, 0, 0, "12:00:00am"}, Case{11, 59, 59, "11:59:59am"},
                   Case{12, 0, 0, "12:00:00pm"}, Case{13, 0, 0, " 1:00:00pm"},
                   Case{9, 5, 7, " 9:05:07am"}, Case{23, 59, 59, "11:59:59pm"},
                   Case{10, 0, 0, "10:00:00am"}, Case{22, 30, 0, "10:30:00pm"}}) {
        SetTestClockMs(Ms(c.h, c.m, c.s));
        EXPECT_EQ(ClockString(), c.text) << c.h << ":" << c.m << ":" << c.s;
    }
}

struct PlaceCase {
    int viewTop, cursorY, barY, expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << "vt " << c.viewTop << " cy " << c.cursorY << " by " << c.barY;
}

class StatusBarPlaceTest : public ToolsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(StatusBarPlaceTest, MovesOutOfTheCursorsWay) {
    StartEditor();
    const PlaceCase& c = GetParam();
    ed.viewTop = int16_t(c.viewTop);
    ed.cursorY = int16_t(c.cursorY);
    ed.statusBarY = int16_t(c.barY);
    ed.statusBarOn = -1;
    StatusBar();
    EXPECT_EQ(ed.statusBarY, c.expected);
    EXPECT_EQ(ed.clockText, TimeText());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StatusBarPlaceTest,
    ::testing::Values(PlaceCase{0, 126, 180, 0}, PlaceCase{0, 125, 180, 180},
                      PlaceCase{0, 24, 0, 180}, PlaceCase{0, 25, 0, 0},
                      PlaceCase{0, 0, 0, 0}, PlaceCase{0, 190, 180, 180},
                      PlaceCase{15, 100, 180, 195}, PlaceCase{15, 150, 180, 15},
                      PlaceCase{100, 230, 280, 100}, PlaceCase{149, 160, 149, 329}));

// Checks one field: glyph pixels one line lower in `colour`, the rest of the upper
// copy black, every other pixel of the 8-pixel cells in the bar's background.
void ExpectField(const std::string& text, int colour, int x, int y) {
    for (size_t k = 0; k < text.size(); k++) {
        const uint8_t* glyph = FontGlyph(8, static_cast<unsigned char>(text[k]));
        for (int r = 0; r < 9; r++)
            for (int c = 0; c < 8; c++) {
                bool lower = r >= 1 && (glyph[r - 1] >> (7 - c) & 1);
                bool upper = r < 8 && (glyph[r] >> (7 - c) & 1);
                int want = lower ? colour : upper ? 0 : ed.menuBackColor;
                ASSERT_EQ(ToolsTest::At(x + 8 * int(k) + c, y + r), want)
                    << text << " character " << k << " at " << c << "," << r;
            }
    }
}

TEST_F(StatusBarTest, DrawsFramesAndEveryFieldAtItsColumn) {
    StartEditor();
    SetTestClockMs(Ms(13, 30, 5));
    ed.statusBarOn = -1;
    ed.drawColor = 2, ed.fillColor = 9, ed.borderColor = 14;
    ed.cursorX = 319, ed.cursorY = 100;
    StatusBar();
    ASSERT_EQ(ed.statusBarY, 180);
    EXPECT_EQ(At(0, 180), 12);
    EXPECT_EQ(At(1, 181), 12);
    EXPECT_EQ(At(319, 199), 0);
    EXPECT_EQ(At(318, 198), 0);
    EXPECT_EQ(At(5, 190), 4);
    ExpectField(" 1:30:05pm", 15, 8, 186);
    ExpectField("CC", 2, 100, 186);
    ExpectField("FC", 9, 124, 186);
    ExpectField("BC", 14, 148, 186);
    ExpectField("X=319", 15, 172, 186);
    ExpectField("Y=100", 15, 220, 186);
    ExpectField("   ", 15, 275, 185);   // no NDM in draw mode
    ed.nonDrawMode = -1;
    StatusBar();
    ExpectField("NDM", 15, 275, 185);
}

TEST_F(StatusBarTest, MovingOrSwitchingOffGivesTheStripBack) {
    StartEditor();
    for (int y = 0; y < 350; y++) SetPixel(y % 320, y, y % 16);
    TakeSnapshot();
    auto before = Screen();
    ed.statusBarOn = -1;
    StatusBar();
    EXPECT_GT(Differences(before, 319), 1000);
    ed.cursorY = 150;
    StatusBar();
    EXPECT_EQ(ed.statusBarY, 0);
    for (int y = 180; y < 200; y++)
        for (int x = 0; x < 320; x++) ASSERT_EQ(At(x, y), before[y * 640 + x]);
    DispatchCommand(std::string("\0;", 2));   // F1
    EXPECT_EQ(ed.statusBarOn, 0);
    EXPECT_EQ(Differences(before, 319), 0);
}

}  // namespace
