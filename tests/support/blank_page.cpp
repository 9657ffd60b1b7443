// A fresh machine and editor with the empty white page, as the drawing loop has it
// before a command (no test framework here: the fuzz target links it too).
#include "tests/support/blank_page.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/textscreen.h"
#include "tests/support/test_host.h"

void StartBlankPage(const std::string& keys, int tail) {
    StartTestMachine(keys, tail);
    AllocateBuffers();
    ed = EditorState{};
    SetInitialValues(true);
    ed.pageImageBytes = PlaneImageSize(15, 0, 0, 319, 349);
    ResizeBuffer(undoImage, 0, ed.pageImageBytes / 4 + 1);
    EnterGraphicsScreen();
    SetVideoMode(13);
    SetLogicalScreen(640, 350);
    FillBox(0, 0, 319, 349, 15);
    TakeSnapshot();
}
