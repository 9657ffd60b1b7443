// The title screen and its 3D logo: the picture and the empty page after it, the two
// fatal messages, the frames the logo runs for, its keys and its drawing.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "files/system_pictures.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_host.h"
#include "title/logo.h"

namespace {

std::vector<uint8_t> Screen() {
    const uint8_t* v = &TheMachine().vram[0][0];
    return std::vector<uint8_t>(v, v + 640 * 350);
}

bool InLogoBox(int x, int y) {
    return x >= kLogoLeft && x <= kLogoRight && y >= kLogoTop && y <= kLogoBottom;
}

// The title picture drawn on a cleared screen, as the title shows it.
std::vector<uint8_t> TitlePicture() {
    ImageBuffer buf = MakeBuffer(8, 0, 4000);
    EXPECT_TRUE(LoadSystemPicture(TITLE_PICTURE_FILE, buf));
    std::vector<uint8_t> saved = Screen();
    FillBox(0, 0, 639, 349, 0);
    PutPlanes(kReplace, 0, 0, buf, 0);
    std::vector<uint8_t> picture = Screen();
    for (int i = 0; i < 640 * 350; i++) TheMachine().vram[i / 640][i % 640] = saved[i];
    return picture;
}

class TitleTest : public EditorTest {};

// A run that ends while the logo turns: the picture everywhere but in the logo's box,
// where the picture shows between the letter's lines of colour 0.
TEST_F(TitleTest, TheLogoTurnsOnTheTitlePicture) {
    WriteConfig();
    EXPECT_EQ(Run("<idle 20>", 0), -1);
    EXPECT_EQ(TheMachine().videoMode, kModeGraphicsWindow);
    EXPECT_EQ(TheMachine().logicalWidth, 640);
    EXPECT_EQ(TheMachine().displayStartY, 0);
    std::vector<uint8_t> now = Screen(), picture = TitlePicture();
    int lines = 0, others = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) {
            int i = y * 640 + x;
            if (!InLogoBox(x, y)) others += now[i] != picture[i];
            else if (now[i] != picture[i]) lines += now[i] == 0 ? 1 : 1000000;
        }
    EXPECT_EQ(others, 0);
    EXPECT_GT(lines, 200);
    EXPECT_LT(lines, 1000000);
}

// The line of 8-pixel white text with its top at y, read back glyph by glyph: each
// cell takes the character whose glyph differs from it in the fewest pixels (a star
// of the night behind may touch a cell), at the column offset that fits best.
std::string TextLineOf(const std::vector<uint8_t>& screen, int y) {
    std::string best;
    int bestMisses = 1 << 30;
    for (int x0 = 0; x0 < 8; x0++) {
        std::string line;
        int misses = 0;
        for (int x = x0; x + 8 <= 320; x += 8) {
            int bestCode = ' ', fewest = 65;
            for (int code = 32; code < 127; code++) {
                const uint8_t* rows = FontGlyph(8, code);
                int differ = 0;
                for (int r = 0; r < 8; r++)
                    for (int c = 0; c < 8; c++)
                        differ += bool(rows[r] & (0x80 >> c)) != (screen[(y + r) * 640 + x + c] == 15);
                if (differ < fewest) fewest = differ, bestCode = code;
            }
            line += char(bestCode);
            misses += fewest;
        }
        if (misses < bestMisses) bestMisses = misses, best = line;
    }
    size_t first = best.find_first_not_of(' '), last = best.find_last_not_of(' ');
    return first == std::string::npos ? "" : best.substr(first, last - first + 1);
}

// The hint under the title picture is true at that moment: at the title only the
// logo's keys and Space, Esc and Enter work, and the help comes once the page is there.
TEST_F(TitleTest, TheHintUnderThePictureIsTrueAtTheTitle) {
    EXPECT_EQ(TextLineOf(TitlePicture(), 189), "Space: start drawin, then H fer help");
    WriteConfig();
    EXPECT_EQ(Run("H<idle 5>", 0), -1);   // H turns nothing at the title: it waits on
    EXPECT_EQ(TheMachine().videoMode, kModeGraphicsWindow);
    EXPECT_EQ(Run("<Space>H", 0), -1);
    EXPECT_EQ(TheMachine().videoMode, kModeText80);
    EXPECT_NE(TextPageAsUtf8(TheMachine().shownPage).find("Help Menyew"), std::string::npos);
}

TEST_F(TitleTest, AfterTheLogoTheEmptyPageWaits) {
    WriteConfig("WIDTH=100\r\nHITE=50\r\nSCREENCOLOR=3\r\n");
    EXPECT_EQ(Run("<Esc>", 0), -1);
    EXPECT_EQ(Count(0, 0, 99, 49, 3), 100 * 50 - 1);   // the cursor's pixel
    EXPECT_EQ(Count(100, 0, 639, 349, 0), 540 * 350);
    EXPECT_EQ(Count(0, 50, 99, 349, 0), 100 * 300);
    // The snapshots: the page and the strip under the status bar.
    FillBox(0, 0, 639, 349, 9);
    PutImage(0, 0, undoImage, 0, kPutCopy);
    EXPECT_EQ(Count(0, 0, 99, 49, 3), 100 * 50);
    PutImage(0, ed.statusBarY, statusBarBackground, 1, kPutCopy);
    EXPECT_EQ(Count(0, 180, 319, 199, 0), 320 * 20);
}

// CURSORSTYLE=3 gives the pencil drawn as the cursor manager draws it, at the start and
// after Kill Pikcher (here with the style set by M first).
TEST_F(TitleTest, APencilFromTheConfigurationIsDrawn) {
    auto pencilArea = [this] {
        std::vector<int> area;
        for (int y = ed.cursorY - 13; y < ed.cursorY; y++)
            for (int x = ed.cursorX; x <= ed.cursorX + 15; x++) area.push_back(Pixel(x, y));
        return area;
    };
    WriteConfig();
    EXPECT_EQ(Run("<Esc>c<Down*3><Enter><Down*2><Enter>", 5), -1);
    ASSERT_EQ(ed.cursorStyle, 3);
    const std::vector<int> chosen = pencilArea();
    EXPECT_LT(Count(ed.cursorX, ed.cursorY - 13, ed.cursorX + 15, ed.cursorY - 1, 15), 16 * 13 - 10);
    const struct {
        const char* when;
        const char* config;
        const char* keys;
    } cases[] = {
        {"at the start", "CURSORSTYLE=3\r\n", "<Esc>"},
        {"after Kill Pikcher", "", "<Esc>my<Enter>3<Enter><Enter*7><Space>ky"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        WriteConfig(c.config);
        EXPECT_EQ(Run(c.keys, 5), -1);
        ASSERT_EQ(ed.cursorStyle, 3);
        EXPECT_EQ(pencilArea(), chosen);
    }
}

// Without the sprite sheet a configured pencil shows its error box and then the
// program's own stand-in pencil, never an invisible cursor.
TEST_F(TitleTest, AConfiguredPencilWithoutTheSheetIsTheStandIn) {
    std::string title;
    {
        std::ifstream in(TITLE_PICTURE_FILE, std::ios::binary);
        title.assign(std::istreambuf_iterator<char>(in), {});
    }
    WriteFile("PXM3.PIC", title);
    SetDataDirectory(dir + "/nothing-here");
    WriteConfig("CURSORSTYLE=3\r\n");
    EXPECT_EQ(Run("<Enter><Esc>", 5), -1);   // the error box of the sheet, then the title
    ASSERT_EQ(ed.cursorStyle, 3);
    EXPECT_LT(Count(ed.cursorX, ed.cursorY - 13, ed.cursorX + 15, ed.cursorY - 1, 15),
              16 * 13 - 10);
    EXPECT_GT(Count(ed.cursorX, ed.cursorY - 13, ed.cursorX + 15, ed.cursorY - 1, 14), 5)
        << "the yellow body of the stand-in";
}

// A title picture that can not be read ends the program with its line.
TEST_F(TitleTest, AMissingOrAlteredPictureEndsTheProgram) {
    std::string good;
    {
        std::ifstream in(TITLE_PICTURE_FILE, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 1000u);
    std::string huge = good;
    huge[7 + 16] = char(0xFF);   // stored exchanged: the rows of the Plane image
    huge[7 + 17] = char(0x7F);
    const struct {
        const char* name;
        std::string bytes;   // PXM3.PIC in the current directory; empty: none at all
    } cases[] = {
        {"missing", ""},
        {"cut short", good.substr(0, good.size() - 100)},
        {"only a header", good.substr(0, 7)},
        {"an image larger than the buffer", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir + "/PXM3.PIC");
        if (c.bytes.empty()) SetDataDirectory(dir + "/nowhere");
        else WriteFile("PXM3.PIC", c.bytes);
        if (c.bytes.empty() && FileExists(FindDataFile("PXM3.PIC")))
            GTEST_SKIP() << "an installed PXM3.PIC is found";
        WriteConfig();
        EXPECT_EQ(Run("<Esc>", 0), 1);
        EXPECT_EQ(TheMachine().videoMode, kModeText80);
        std::string page = TextPageAsUtf8(TheMachine().shownPage);
        EXPECT_EQ(page.substr(0, 81),
                  "Sorry, but tha file Pxm3.PIC iz missing or haz been alterd." +
                      std::string(21, ' ') + "\n");
        SetDataDirectory(DataDirectoryBesideProgram());
    }
}

TEST(TitleRun, AnAlteredPictureEndsTheRunWithItsLineAndStatusOne) {
    HeadlessRun run = RunHeadless("<Esc><Right*3>", {{"PXM3.CFG", DefaultConfigText()},
                                                     {"PXM3.PIC", "not a picture"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Sorry, but tha file Pxm3.PIC iz missing or haz been alterd."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.text.substr(0, 59), "Sorry, but tha file Pxm3.PIC iz missing or haz been alterd.");
}

TEST_F(TitleTest, WithoutADisplayTheEgaLineEndsIt) {
    WriteConfig();
    StartTestMachine("<Esc>", 0);
    SetTestHasDisplay(false);
    ed = EditorState();
    EXPECT_EQ(RunPixmonger(), 1);
    EXPECT_EQ(TextPageAsUtf8(TheMachine().shownPage).substr(0, 59),
              "Sorry, but This program rekwiyerz an EGA or Better Monitor.");
}

// ---- the logo by itself, on the title picture ----

class LogoTest : public ::testing::Test {
protected:
    // The title picture on the screen, keys to come with room for long runs.
    void Start(const std::string& keys) {
        StartBlankPage(keys, 20000);
        ImageBuffer buf = MakeBuffer(8, 0, 4000);
        ASSERT_TRUE(LoadSystemPicture(TITLE_PICTURE_FILE, buf));
        PutPlanes(kReplace, 0, 0, buf, 0);
        picture = Screen();
    }
    // Frames a run of the logo lasts: one poll each.
    long Frames(const std::string& keys) {
        Start(keys);
        long before = TestPolls();
        RunLogo();
        return TestPolls() - before;
    }
    std::vector<uint8_t> picture;
};

TEST_F(LogoTest, ItEndsOnEscSpaceEnterOrWhenLeftAloneLongEnough) {
    const struct {
        const char* keys;
        long frames;
    } cases[] = {
        {"", 901},                 // 900 idle frames are allowed before the first key
        {"<Esc>", 1},
        {"<Space>", 1},
        {"<Enter>", 1},
        {"<idle 900><Esc>", 901},
        {"<idle 901>x", 901},
        {"x", 10001},              // after a key: 10000
        {"<idle 899><Up>", 900 + 10000},
        {"p<idle 5000>P<Enter>", 5003},
    };
    for (const auto& c : cases) EXPECT_EQ(Frames(c.keys), c.frames) << c.keys;
}

struct KeyCase {
    const char* name;
    int angleB, angleC, distance, speed;   // before the key
    const char* key;
    int wantB, wantC, wantDistance, wantSpeed, wantIdle;
};

class LogoKeyTest : public LogoTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LogoKeyTest, AppliesTheKey) {
    const KeyCase& c = GetParam();
    Start(c.key);
    FillLogoModel();
    ResetLogo();
    logoParams[kLogoAngleB] = int16_t(c.angleB);
    logoParams[kLogoAngleC] = int16_t(c.angleC);
    logoParams[kLogoDistance] = int16_t(c.distance);
    logoSpeed = c.speed;
    logoIdleCount = 7;
    logoIdleLimit = 900;
    LogoKeys();
    EXPECT_EQ(logoParams[kLogoAngleB], c.wantB);
    EXPECT_EQ(logoParams[kLogoAngleC], c.wantC);
    EXPECT_EQ(logoParams[kLogoDistance], c.wantDistance);
    EXPECT_EQ(logoSpeed, c.wantSpeed);
    EXPECT_EQ(logoIdleCount, c.wantIdle);
    EXPECT_EQ(logoIdleLimit, std::string(c.key).empty() ? 900 : 10000);
}

INSTANTIATE_TEST_SUITE_P(Logo, LogoKeyTest, ::testing::Values(
    KeyCase{"TiltBackDown", 15, 90, 400, 5, "p", 14, 90, 400, 5, 0},
    KeyCase{"TiltBackWraps", 0, 90, 400, 5, "p", 359, 90, 400, 5, 0},
    KeyCase{"TiltForwardWraps", 359, 90, 400, 5, "P", 0, 90, 400, 5, 0},
    KeyCase{"TurnDownWraps", 15, 0, 400, 5, "b", 15, 359, 400, 5, 0},
    KeyCase{"TurnUp", 15, 90, 400, 5, "B", 15, 91, 400, 5, 0},
    KeyCase{"TurnUpWraps", 15, 359, 400, 5, "B", 15, 0, 400, 5, 0},
    KeyCase{"Nearer", 15, 90, 400, 5, "d", 15, 90, 390, 5, 0},
    KeyCase{"NearerPastZero", 15, 90, 5, 5, "d", 15, 90, -5, 5, 0},
    KeyCase{"Farther", 15, 90, 400, 5, "D", 15, 90, 410, 5, 0},
    KeyCase{"Slower", 15, 90, 400, 5, "i", 15, 90, 400, 4, 0},
    KeyCase{"SlowerStopsAtZero", 15, 90, 400, 0, "i", 15, 90, 400, 0, 0},
    KeyCase{"Faster", 15, 90, 400, 5, "I", 15, 90, 400, 6, 0},
    KeyCase{"FasterStopsAtNineteen", 15, 90, 400, 19, "I", 15, 90, 400, 19, 0},
    KeyCase{"ResetSmall", 100, 200, 30, 12, "r", 15, 90, 400, 5, 0},
    KeyCase{"ResetCapital", 100, 200, 30, 12, "R", 15, 90, 400, 5, 0},
    KeyCase{"OtherKey", 15, 90, 400, 5, "x", 15, 90, 400, 5, 1},
    KeyCase{"ExtendedKeyIsOther", 15, 90, 400, 5, "<PgUp>", 15, 90, 400, 5, 1},
    KeyCase{"EscIsOtherToo", 15, 90, 400, 5, "<Esc>", 15, 90, 400, 5, 1},
    KeyCase{"NoKey", 15, 90, 400, 5, "", 15, 90, 400, 5, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoTest, ResetPutsBackTheDefaultBlock) {
    Start("");
    FillLogoModel();
    for (int16_t& w : logoParams) w = 99;
    ResetLogo();
    const int16_t defaults[15] = {0, 340, 15, 90, 260, 95, -100, 230, 15, -140, 70, 70, 70, 400, 128};
    for (int w = 0; w < 15; w++) EXPECT_EQ(logoParams[w], defaults[w]) << w;
    EXPECT_EQ(logoSpeed, 5);
}

// Each frame turns angle A by the speed of the frame before; at speed 0 it stands.
TEST_F(LogoTest, TheSpeedTurnsAngleAEachFrame) {
    Start("iiiii<idle 3>P<Esc>");
    RunLogo();
    EXPECT_EQ(logoParams[kLogoAngleA], 340 + 5 + 4 + 3 + 2 + 1);
    EXPECT_EQ(logoSpeed, 0);
    EXPECT_EQ(logoParams[kLogoAngleB], 16);
    Start("<I*16><idle 30><Esc>");
    RunLogo();
    EXPECT_EQ(logoSpeed, 19);
}

// The model: 64 segments in the stated ranges; the bar's doubled segments.
TEST_F(LogoTest, TheModelIsTheLetterOfTheTable) {
    FillLogoModel();
    for (int p = 0; p < kLogoPoints; p++) {
        EXPECT_TRUE(logoModel[3 * p] >= 0 && logoModel[3 * p] <= 60) << p;
        EXPECT_TRUE(logoModel[3 * p + 1] >= 0 && logoModel[3 * p + 1] <= 160) << p;
        EXPECT_TRUE(logoModel[3 * p + 2] >= 1 && logoModel[3 * p + 2] <= 80) << p;
    }
    auto segment = [](int s) { return std::vector<int16_t>(logoModel + 6 * s, logoModel + 6 * s + 6); };
    EXPECT_EQ(segment(0), (std::vector<int16_t>{0, 0, 1, 40, 0, 1}));
    EXPECT_EQ(segment(31), (std::vector<int16_t>{20, 80, 1, 20, 80, 40}));
    EXPECT_EQ(segment(58), segment(59));
    EXPECT_EQ(segment(60), segment(61));
    EXPECT_EQ(segment(63), (std::vector<int16_t>{20, 120, 1, 20, 120, 20}));
}

// A frame is the background copy put back and every accepted segment drawn in colour 0;
// nothing of an earlier frame stays, nothing outside the box changes.
TEST_F(LogoTest, EachFrameErasesTheLastAndDrawsTheClippedSegments) {
    Start("<idle 6>D<Esc>");
    RunLogo();
    std::vector<uint8_t> after = Screen();
    // The same frame drawn afresh on the picture.
    for (int i = 0; i < 640 * 350; i++) TheMachine().vram[i / 640][i % 640] = picture[i];
    int drawn = 0;
    for (int s = 0; s < kLogoSegments; s++) {
        int16_t seg[4] = {logoProjected[4 * s], logoProjected[4 * s + 1],
                          logoProjected[4 * s + 2], logoProjected[4 * s + 3]};
        if (ClipLine(seg)) {
            DrawLineOp(kReplace, 0, seg[0], seg[1], seg[2], seg[3]);
            drawn++;
        }
    }
    EXPECT_GT(drawn, 50);
    EXPECT_TRUE(Screen() == after);
    // The background copy in undoImage is the picture's box.
    PutImage(0, 0, undoImage, 0, kPutCopy);
    for (int y = 0; y <= kLogoBottom - kLogoTop; y++)
        for (int x = 0; x <= kLogoRight - kLogoLeft; x++)
            ASSERT_EQ(TheMachine().vram[y][x], picture[(y + kLogoTop) * 640 + x + kLogoLeft]);
}

}  // namespace
