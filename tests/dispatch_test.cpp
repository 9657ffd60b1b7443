// The dispatcher's own keys: colours, the function keys and the status bar switch.
#include "core/editor_state.h"
#include "tests/support/editor_fixture.h"

// Sends single command keys through the whole editor and checks the setting each one leaves in ed.
// Each Run starts again from the configured values, so the cases do not build on each other.
class DispatchTest : public EditorTest {};

TEST_F(DispatchTest, ColourKeysWrapAround) {
    WriteConfig();
    Run("<Esc><+*16>");
    EXPECT_EQ(ed.drawColor, 0);
    Run("<Esc>-");
    EXPECT_EQ(ed.drawColor, 15);
    Run("<Esc><+*3>-");
    EXPECT_EQ(ed.drawColor, 2);
}

// The expected values fit steps of three quarters and five quarters from 30, rounded each time:
// 22.5 gives 22, then 16.5 gives 16. A step that would pass 5 or 148 changes nothing.
TEST_F(DispatchTest, FunctionKeysChangeTheFoolsPaceRoundingHalvesToEven) {
    WriteConfig();
    struct Case { const char* keys; int speed; };
    for (Case c : {Case{"<F2>", 22}, Case{"<F3>", 38}, Case{"<F2*6>", 5}, Case{"<F2*7>", 5},
                   Case{"<F3*6>", 118}, Case{"<F3*7>", 148}, Case{"<F3*8>", 148}}) {
        Run(std::string("<Esc>") + c.keys);
        EXPECT_EQ(ed.foolSpeed, c.speed) << c.keys;
    }
}

TEST_F(DispatchTest, F1KeepsTheStripUnderTheStatusBar) {
    WriteConfig();
    Run("<Esc><F1>");
    EXPECT_EQ(ed.statusBarOn, -1);
    Run("<Esc><F1><F1>");
    EXPECT_EQ(ed.statusBarOn, 0);
}
