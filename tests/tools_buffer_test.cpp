// The buffer manager on the test machine: the empty-buffer message, the menu panels,
// a plain put, the tiling with its overlapping pitch, both mirrors through the staging
// copy, the four mixes, flushing and the error box of a put that does not fit.
#include "core/commands.h"
#include "tests/tools_fixture.h"

namespace {

// The buffer's picture: no two neighbours alike and no symmetry, so a shift or a
// mirror shows.
int Picture(int x, int y) { return (5 * x + 3 * y + x * y) % 16; }
// The page under it for the mixes.
int Background(int x, int y) { return (x / 3 + y / 2) % 16; }

struct ToolsBufferTest : ToolsTest {
    // Fills the copy buffer as the Selector's copy does with a w by h picture, drawn
    // and erased again right of the page.
    static void LoadBuffer(int w, int h)
    {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) SetPixel(320 + x, y, Picture(x, y));
        ResizeBuffer(copyBuffer, 0, RoundEven(ed.pageImageBytes / 8.0));
        CaptureImage(320, 0, 319 + w, h - 1, copyBuffer, 0);
        FillBox(320, 0, 319 + w, h - 1, 0);
        ed.copyWidth = static_cast<int16_t>(w - 1);
        ed.copyHeight = static_cast<int16_t>(h - 1);
    }

    // The page painted with the background and taken as the snapshot, as the drawing
    // loop takes it before the command key.
    static void PaintBackground()
    {
        for (int y = 0; y < 350; y++)
            for (int x = 0; x < 320; x++) SetPixel(x, y, Background(x, y));
        TakeSnapshot();
    }

    // Every page pixel is `expected(x, y)`; the first few mismatches are reported.
    template <typename F>
    static void ExpectPage(F expected, int right = 319)
    {
        int wrong = 0;
        for (int y = 0; y < 350; y++)
            for (int x = 0; x <= right; x++)
                if (At(x, y) != expected(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "(" << x << "," << y << ") is " << At(x, y)
                                  << ", expected " << expected(x, y);
        EXPECT_EQ(wrong, 0);
    }

    // The message box of the lines as MenuBox draws it, on the white page.
    static std::vector<uint8_t> ExpectedBox(std::initializer_list<std::string> lines, int x,
                                            int y)
    {
        auto saved = Screen();
        FillBox(0, 0, 319, 349, 15);
        SetMenuLines(lines);
        MenuBox(static_cast<int>(lines.size()), x, y);
        auto box = Screen();
        Machine& m = TheMachine();
        std::copy(saved.begin(), saved.end(), reinterpret_cast<uint8_t*>(m.vram));
        return box;
    }
};

// ---- the menus ----

TEST_F(ToolsBufferTest, EmptyBufferSaysSoAndLeavesThePage)
{
    // A single copied pixel counts as empty too.
    for (int size : {0, 1}) {
        StartEditor("");
        if (size) LoadBuffer(1, 1);
        auto expected = ExpectedBox({"Buffer iz emty!", "Press a key    "}, 50, 140);
        EXPECT_THROW(BufferManager(), OutOfKeys);   // waits for a key
        EXPECT_EQ(Screen(), expected);
        StartEditor("x<Down><Enter>");
        if (size) LoadBuffer(1, 1);
        auto before = Screen();
        BufferManager();                             // x closes it: no menu follows
        EXPECT_EQ(Differences(before), 0);
    }
}

TEST_F(ToolsBufferTest, PanelsStandWhereTheyBelongInTheWindow)
{
    struct Case { const char* keys; int x1, y1, x2, y2; } cases[] = {
        {"", 10, 10, 258, 60},                          // the main menu, five items
        {"<Down*2><Enter>", 10, 10, 188, 36},           // the mirror directions
        {"<Down*3><Enter>", 20, 20, 296, 67},           // the mixes
    };
    for (int top : {0, 100})
        for (const Case& c : cases) {
            StartEditor(c.keys);
            ed.viewTop = static_cast<int16_t>(top);
            LoadBuffer(20, 10);
            EXPECT_THROW(BufferManager(), OutOfKeys);
            Box b = PixelsOtherThan(15);
            EXPECT_EQ(b.x1, c.x1) << c.keys << top;
            EXPECT_EQ(b.y1, c.y1 + top) << c.keys << top;
            EXPECT_EQ(b.x2, c.x2) << c.keys << top;
            EXPECT_EQ(b.y2, c.y2 + top) << c.keys << top;
            EXPECT_EQ(At(c.x1, c.y1 + top), 12) << c.keys;     // light bevel
            EXPECT_EQ(At(c.x2, c.y2 + top), 0) << c.keys;      // dark bevel
            EXPECT_EQ(At(c.x2 - 2, c.y1 + top + 3), 4) << c.keys;   // the fill
        }
}

TEST_F(ToolsBufferTest, EscInTheMainMenuLeavesEverything)
{
    StartEditor("<Esc>");
    LoadBuffer(20, 10);
    auto before = Screen();
    BufferManager();
    EXPECT_EQ(Differences(before), 0);
    EXPECT_EQ(ed.copyWidth, 19);
}

// ---- put and fill ----

TEST_F(ToolsBufferTest, PutCopiesTheBufferAtThePlacedBox)
{
    StartEditor("<Enter><Right*5><Down*3><Enter>");
    LoadBuffer(20, 10);
    BufferManager();
    ExpectPage([](int x, int y) {
        bool in = x >= 5 && x < 25 && y >= 3 && y < 13;
        return in ? Picture(x - 5, y - 3) : 15;
    });
    EXPECT_EQ(ed.selLeft, 5);
    EXPECT_EQ(ed.selTop, 3);
}

TEST_F(ToolsBufferTest, EscWhilePlacingPutsNothing)
{
    for (const char* item : {"<Enter>", "<Down*2><Enter><Enter>", "<Down*2><Enter><Down><Enter>",
                             "<Down*3><Enter><Enter>"}) {
        StartEditor(std::string(item) + "<Right*5><Esc>");
        LoadBuffer(20, 10);
        auto before = Screen();
        BufferManager();
        EXPECT_EQ(Differences(before, 319), 0) << item;
    }
}

// The expected screen after tiling the white page, tile after tile; right of the
// page the screen is black.
std::vector<int> Tiled(int w, int h)
{
    std::vector<int> screen(640 * 350);
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) screen[y * 640 + x] = x < 320 ? 15 : 0;
    int pitchX = std::max(w - 1, 1), pitchY = std::max(h - 1, 1);
    for (int tx = 0; tx <= 319; tx += pitchX)
        for (int ty = 0; ty <= 349 - (h - 1); ty += pitchY)
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) screen[(ty + y) * 640 + tx + x] = Picture(x, y);
    return screen;
}

struct TileCase { const char* name; int w, h; };
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class ToolsBufferTileTest : public ToolsBufferTest,
                            public ::testing::WithParamInterface<TileCase> {};

TEST_P(ToolsBufferTileTest, FillTilesTheWholeAreaWithOverlap)
{
    const TileCase& c = GetParam();
    StartEditor("<Down><Enter>");
    ed.pageRight = 199;   // the tiling ignores the page size
    ed.pageBottom = 199;
    LoadBuffer(c.w, c.h);
    BufferManager();
    std::vector<int> expected = Tiled(c.w, c.h);
    ExpectPage([&](int x, int y) { return expected[y * 640 + x]; }, 639);
}

INSTANTIATE_TEST_SUITE_P(
    Buffer, ToolsBufferTileTest,
    ::testing::Values(TileCase{"TwentyByTen", 20, 10},      // lines 343-349 stay white
                      TileCase{"OneColumn", 1, 10},         // pitch 0 across: steps by 1
                      TileCase{"OneLine", 10, 1},           // pitch 0 down: steps by 1
                      TileCase{"WholePage", 320, 350}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsBufferTest, TwentyByTenTilesStartWhereTheyShould)
{
    StartEditor("<Down><Enter>");
    LoadBuffer(20, 10);
    BufferManager();
    // The tile starting at (304, 333), the last of 17 columns and 38 rows, is whole.
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) ASSERT_EQ(At(304 + x, 333 + y), Picture(x, y));
    EXPECT_TRUE(AllOf(0, 343, 319, 349, 15));
    EXPECT_TRUE(AllOf(324, 0, 639, 349, 0));
}

// A buffer whose image is gone while its size is still set: error box 7, once.
TEST_F(ToolsBufferTest, PutThatDoesNotFitShowsErrorSeven)
{
    auto start = [this](const std::string& keys) {
        StartEditor(keys);
        LoadBuffer(20, 10);
        ResizeBuffer(copyBuffer, 0, 0);
    };
    for (std::string item : {"<Enter><Enter>", "<Down><Enter>"}) {
        start(item);   // the keys end at the box
        auto expected = ExpectedBox({"Error: Loading wrong file", "format or loading too close",
                                     "to screen boundry."}, 20, 20);
        EXPECT_THROW(BufferManager(), OutOfKeys) << item;
        for (int y = 12; y < 350; y++)   // below the placement box
            for (int x = 0; x < 320; x++)
                ASSERT_EQ(At(x, y), expected[y * 640 + x]) << item << " " << x << "," << y;
        // One key closes the one box: the page is back and the code cleared.
        start(item + "x");
        auto before = Screen();
        BufferManager();
        EXPECT_EQ(Differences(before, 319), 0) << item;
        EXPECT_EQ(ed.errorCode, 0);
    }
}

// ---- mirrors ----

struct MirrorCase { const char* name; const char* direction; bool horizontal; };
void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.name; }

class ToolsBufferMirrorTest : public ToolsBufferTest,
                              public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(ToolsBufferMirrorTest, MirrorsOnThePageAndKeepsTheBuffer)
{
    const MirrorCase& c = GetParam();
    // Item 3, the direction, the box moved to (30, 40) in steps of 1; then a plain put
    // at (0, 0).
    StartEditor(std::string("<Down*2><Enter>") + c.direction +
                "<Down*10><Right*15><Down*15><Right*15><Down*15><Enter><Enter><Enter>");
    LoadBuffer(20, 10);
    BufferManager();
    TakeSnapshot();
    BufferManager();
    auto mirrored = [&](int x, int y) {
        return c.horizontal ? Picture(19 - x, y) : Picture(x, 9 - y);
    };
    ExpectPage([&](int x, int y) {
        if (x >= 30 && x < 50 && y >= 40 && y < 50) return mirrored(x - 30, y - 40);
        if (x < 20 && y < 10) return Picture(x, y);
        return 15;
    });
    // The staging copy stays right of the page, unmirrored.
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) ASSERT_EQ(At(320 + x, y), Picture(x, y));
    EXPECT_EQ(ed.copyWidth, 19);
    EXPECT_EQ(ed.copyHeight, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Buffer, ToolsBufferMirrorTest,
    ::testing::Values(MirrorCase{"LeftToRight", "<Enter>", true},
                      MirrorCase{"UpsideDown", "<Down><Enter>", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsBufferTest, LeftToRightSwapsRedAndBlueHalves)
{
    StartEditor("<Down*2><Enter><Enter><Enter>");
    FillBox(400, 0, 409, 9, 4);
    FillBox(410, 0, 419, 9, 1);
    ResizeBuffer(copyBuffer, 0, RoundEven(ed.pageImageBytes / 8.0));
    CaptureImage(400, 0, 419, 9, copyBuffer, 0);
    ed.copyWidth = 19;
    ed.copyHeight = 9;
    BufferManager();
    EXPECT_TRUE(AllOf(0, 0, 9, 9, 1));
    EXPECT_TRUE(AllOf(10, 0, 19, 9, 4));
}

TEST_F(ToolsBufferTest, EscInTheDirectionMenuStillPlacesButPutsNothing)
{
    StartEditor("<Down*2><Enter><Esc><Right*3><Enter>");
    LoadBuffer(20, 10);
    auto before = Screen();
    BufferManager();
    EXPECT_EQ(Differences(before, 319), 0);
    EXPECT_EQ(ed.selLeft, 3);   // the placement was asked
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) ASSERT_EQ(At(320 + x, y), Picture(x, y));
    // The buffer is untouched: a put shows the picture.
    AddTestKeys("<Enter><Enter>");
    BufferManager();
    ExpectPage([](int x, int y) { return x < 20 && y < 10 ? Picture(x, y) : 15; });
}

// ---- mixes ----

struct MixCase { const char* name; int item; int (*mix)(int page, int buffer); };
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class ToolsBufferMixTest : public ToolsBufferTest,
                           public ::testing::WithParamInterface<MixCase> {};

TEST_P(ToolsBufferMixTest, MixesTheBufferWithThePicture)
{
    const MixCase& c = GetParam();
    std::string keys = "<Down*3><Enter>";
    for (int i = 1; i < c.item; i++) keys += "<Down>";
    StartEditor(keys + "<Enter><Right*7><Down*4><Enter>");
    LoadBuffer(20, 10);
    PaintBackground();
    BufferManager();
    ExpectPage([&](int x, int y) {
        bool in = x >= 7 && x < 27 && y >= 4 && y < 14;
        return in ? c.mix(Background(x, y), Picture(x - 7, y - 4)) : Background(x, y);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Buffer, ToolsBufferMixTest,
    ::testing::Values(MixCase{"Reverse", 1, [](int, int b) { return 15 - b; }},
                      MixCase{"And", 2, [](int p, int b) { return p & b; }},
                      MixCase{"Or", 3, [](int p, int b) { return p | b; }},
                      MixCase{"Xor", 4, [](int p, int b) { return p ^ b; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsBufferTest, XorTwiceAtOnePlaceLeavesThePage)
{
    std::string xorAt = "<Down*3><Enter><Down*3><Enter><Right*9><Enter>";
    StartEditor(xorAt + xorAt);
    LoadBuffer(20, 10);
    PaintBackground();
    auto before = Screen();
    BufferManager();
    EXPECT_GT(Differences(before, 319), 0);
    TakeSnapshot();
    BufferManager();
    EXPECT_EQ(Differences(before, 319), 0);
}

TEST_F(ToolsBufferTest, EscInTheMixMenuStillPlacesButPutsNothing)
{
    StartEditor("<Down*3><Enter><Esc><Right*3><Enter>");
    LoadBuffer(20, 10);
    PaintBackground();
    auto before = Screen();
    BufferManager();
    EXPECT_EQ(Differences(before, 319), 0);
    EXPECT_EQ(ed.selLeft, 3);
}

// ---- flush ----

TEST_F(ToolsBufferTest, FlushEmptiesTheBufferAndSaysSo)
{
    StartEditor("<Down*4><Enter>");
    LoadBuffer(20, 10);
    auto expected = ExpectedBox({"      Buffer Cleared  ", "Press a key to Continyew"}, 20, 20);
    EXPECT_THROW(BufferManager(), OutOfKeys);
    EXPECT_EQ(Differences(expected, 319), 0);

    StartEditor("<Down*4><Enter>x");
    LoadBuffer(20, 10);
    auto before = Screen();
    BufferManager();
    EXPECT_EQ(Differences(before, 319), 0);
    EXPECT_EQ(ed.copyWidth, 0);
    EXPECT_EQ(ed.copyHeight, 0);
    EXPECT_EQ(copyBuffer.lastElement, 0);
    // B again finds it empty.
    AddTestKeys("");
    auto empty = ExpectedBox({"Buffer iz emty!", "Press a key    "}, 50, 140);
    EXPECT_THROW(BufferManager(), OutOfKeys);
    EXPECT_EQ(Differences(empty, 319), 0);
}

}  // namespace
