// The dialog widgets, driven directly: prompts, the chooser, menu boxes, the colour
// picker and the error box.
#include <cstdio>
#include <string>
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/test_host.h"

// Calls each dialog widget without the editor's main loop, on a white page with its own key queue.
// Keys are queued before the widget starts, which then reads them until one ends it. The tests
// compare the returned value and look at the pixels left behind. A widget that wants more keys
// than it was given throws OutOfKeys, and some tests use this to prove that a widget waits, or
// that it does not.
class DialogTest : public EditorTest {
protected:
    // The order matters: the machine and buffers must exist before anything is drawn, and the
    // snapshot is taken after the fill so that it holds the white page too. The tests rely on that
    // white to find pixels that a dialog changed or failed to put back.
    void SetUp() override {
        EditorTest::SetUp();
        ed = EditorState();
        StartTestMachine("", 0);
        AllocateBuffers();
        SetInitialValues(true);
        ResizeBuffer(undoImage, 0, 14003);
        FillBox(0, 0, 639, 349, 15);
        TakeSnapshot();
    }
    // Runs the widget with the keys; the keys must end it.
    template <typename F>
    auto With(const std::string& keys, F widget) {
        AddTestKeys(keys);
        return widget();
    }
};

TEST_F(DialogTest, NumberPromptDefaultsClampsAndLimitsDigits) {
    struct Case { const char* keys; int min, max; double deflt; int result; };
    for (Case c : {Case{"<Enter>", 0, 319, 159, 159}, Case{"999<Enter>", 0, 319, 159, 319},
                   Case{"1234<Enter>", 0, 319, 0, 123}, Case{"1<Enter>", 2, 320, 0, 2},
                   Case{"12<Bksp>3<Enter>", 0, 319, 0, 13}, Case{"45<Esc><Enter>", 0, 319, 7, 7},
                   Case{"<Enter>", 0, 100, 22.5, 22}, Case{"<Enter>", 0, 100, 23.5, 24},
                   Case{"a-<Up>5<Enter>", 0, 9, 0, 5}, Case{"0<Enter>", 1, 50, 1, 1}}) {
        int v = With(c.keys, [&] {
            return NumberPrompt("New X Coordinate:", c.min, c.max, 20, 170, c.deflt);
        });
        EXPECT_EQ(v, c.result) << c.keys;
    }
}

TEST_F(DialogTest, TextPromptOverwritesAtItsPositionAndStopsAtTheLimit) {
    struct Case { const char* keys; const char* text; };
    for (Case c : {Case{"ABCDEFGHIJ<Enter>", "ABCDEFGHJ"},
                   Case{"ABCDEFGHIJ<Home>X<Enter>", "XBCDEFGHJ"},
                   Case{"ABC<Home>X<End>D<Enter>", "XBCD"},
                   Case{"ABC<Home><Bksp>D<Enter>", "DBC"},
                   Case{"ABC<Bksp><Bksp>D<Enter>", "AD"},
                   Case{"AB<Esc>CD<Enter>", "CD"},
                   Case{"a~b}<Enter>", "ab}"}}) {
        std::string t = With(c.keys, [] { return TextPrompt(8, "FileName: ", 10, 60, 15, 4); });
        EXPECT_EQ(t, c.text) << c.keys;
    }
}

// Items count from 1 and the first is chosen at the start, so four Downs among four items return
// to 1. Esc gives 100, which is no item's number here.
TEST_F(DialogTest, ChooseItemWrapsAndEscGives100) {
    struct Case { const char* keys; int n, result; };
    for (Case c : {Case{"<Enter>", 4, 1}, Case{"<Up><Enter>", 4, 4}, Case{"<Down*4><Enter>", 4, 1},
                   Case{"<Down><Down><Enter>", 4, 3}, Case{"<Esc>", 4, 100},
                   Case{"x<Down><Enter>", 2, 2}}) {
        EXPECT_EQ(With(c.keys, [&] { return ChooseItem(c.n, 19, 19); }), c.result) << c.keys;
    }
}

TEST_F(DialogTest, MenuBoxIsSizedByItsLongestLineAndFollowsTheWindow) {
    // Spaces at the end of a line do not widen the box. Twenty characters of 8 pixels and a border
    // of 6 put the right edge at x + 166; counting the three spaces would move it 24 pixels
    // further.
    SetMenuLines({"abc", std::string(20, 'x') + "   ", "12345"});
    ed.viewTop = 100;
    MenuBox(3, 50, 140);
    int Y = 240;
    // (x-6, Y-6)-(x+166, Y+29): inside is the menu colour, outside untouched.
    EXPECT_EQ(Pixel(44, Y - 6), 12);                     // light bevel, top left
    EXPECT_EQ(Pixel(216, Y + 29), 0);                    // dark bevel, bottom right
    EXPECT_EQ(Pixel(217, Y + 10), 15);
    EXPECT_EQ(Pixel(100, Y + 30), 15);
    EXPECT_EQ(Pixel(214, Y + 27), 4);
    // The text of line 1 stands on page line 240.
    EXPECT_GT(Count(50, Y, 73, Y + 7, 15), 0);
    EXPECT_EQ(Count(50, Y - 4, 215, Y - 1, 15), 0);
}

// The colours form a grid of four by four. Left and Right wrap within the row (0 to 3, 7 to 4), Up
// and Down within the column (0 to 12). A digit picks its colour at once, so "15" picks 1 and then
// 5. Esc does not close the picker.
TEST_F(DialogTest, ColorPickerMovesAroundTheGrid) {
    struct Case { const char* keys; int start, result; };
    for (Case c : {Case{"<Up><Enter>", 0, 12}, Case{"<Left><Enter>", 0, 3},
                   Case{"<Right><Enter>", 7, 4}, Case{"<Down><Enter>", 7, 11},
                   Case{"9<Enter>", 0, 9}, Case{"15<Enter>", 0, 5}, Case{"<Esc><Enter>", 6, 6},
                   Case{"<Down*4><Enter>", 2, 2}}) {
        EXPECT_EQ(With(c.keys, [&] { return ColorPicker(c.start, 40, 40); }), c.result) << c.keys;
    }
}

TEST_F(DialogTest, ColorPickerShowsEverySwatchInItsColour) {
    With("<Enter>", [] { return ColorPicker(0, 40, 40); });
    for (int k = 0; k < 16; k++) {
        // Swatches stand 15 pixels apart, and the last 4 moves the point inside one. Colour 5 is
        // in column 1, row 1, and is read at (62, 63).
        int x = 40 + 3 + 15 * (k % 4) + 4, y = 40 + 4 + 15 * (k / 4) + 4;
        EXPECT_EQ(Pixel(x, y), k) << k;
    }
}

TEST_F(DialogTest, ErrorBoxRestoresThePageAndClearsTheCode) {
    ed.errorCode = 2;
    With("x", [] { ShowError(2); return 0; });
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350);
}

// The box closes channel 1 and removes its file only when opening the channel made it.
TEST_F(DialogTest, NotFoundBoxDeletesOnlyTheFileItsOpeningMade) {
    // In the two cases where the file existed, it is empty, just like a newly made one, so its
    // size can't tell the box whether to delete it.
    struct Case { const char* what; bool existed; FileMode mode; bool stays; };
    const Case cases[] = {
        {"made by the opening", false, kBinary, false},
        {"an empty file opened for bytes", true, kBinary, true},
        {"an empty file opened for reading", true, kInput, true},
    };
    for (const Case& c : cases) {
        if (c.existed) WriteFile("GHOST.PIC", "");
        ASSERT_TRUE(OpenFile(1, "GHOST.PIC", c.mode)) << c.what;
        With("x", [] { ShowError(6, "GHOST.PIC"); return 0; });
        EXPECT_FALSE(IsOpen(1)) << c.what;
        EXPECT_EQ(HasFile("GHOST.PIC"), c.stays) << c.what;
        std::remove((dir + "/GHOST.PIC").c_str());
    }
}

// A file that took the made file's place before the box came is not the one made.
TEST_F(DialogTest, NotFoundBoxKeepsAFileThatReplacedTheOneMade) {
    ASSERT_TRUE(OpenFile(1, "GHOST.PIC", kBinary));
    // The name is removed while channel 1 still holds the first file open. The file written next
    // has the same name but is a different file, so the name alone must not decide the deletion.
    std::remove((dir + "/GHOST.PIC").c_str());
    WriteFile("GHOST.PIC", "someone else's");
    With("x", [] { ShowError(6, "GHOST.PIC"); return 0; });
    EXPECT_EQ(ReadFile("GHOST.PIC"), "someone else's");
}

TEST_F(DialogTest, BackupFailureIsSilentAndKeepsItsCode) {
    ed.errorCode = 8;
    // No keys are queued, so a box that waited for one would throw OutOfKeys and fail the test.
    ShowError(8);
    EXPECT_EQ(ed.errorCode, 8);
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350);
}

TEST_F(DialogTest, ErrorBoxStaysInTheWindowWhenScrolled) {
    ed.viewTop = 120;
    EXPECT_THROW(ShowError(1), OutOfKeys);
    EXPECT_EQ(Pixel(14, 134), 12);          // the box's top left at window (20, 20)
    EXPECT_EQ(Pixel(14, 14), 15);
}

// A result of 0 means go on and -1 means the user refused. The empty scripts prove that no
// question came. "FULL.ANS" must find full.ans whatever the case: if no question came, its Y would
// stay queued, answer the next one and give 0 instead of -1.
TEST_F(DialogTest, OverwriteQuestionOnlyForAFileWithBytes) {
    WriteFile("full.ans", "x");
    WriteFile("empty.ans", "");
    EXPECT_EQ(With("", [] { return ConfirmOverwrite("empty.ans"); }), 0);
    EXPECT_EQ(With("", [] { return ConfirmOverwrite("new.ans"); }), 0);
    EXPECT_FALSE(HasFile("new.ans")) << "the writer makes it, once it is whole";
    EXPECT_EQ(With("y", [] { return ConfirmOverwrite("full.ans"); }), 0);
    EXPECT_EQ(With("Y", [] { return ConfirmOverwrite("FULL.ANS"); }), 0);
    EXPECT_EQ(With("n", [] { return ConfirmOverwrite("full.ans"); }), -1);
    EXPECT_EQ(ReadFile("full.ans"), "x");
}
