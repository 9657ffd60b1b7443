// The configuration file: the reading rules, bad input, the missing-file question,
// the factory file and the M command that rewrites it.
#include <filesystem>
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/machine.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_host.h"

// Runs the editor on scripted keys with a PXM3.CFG prepared in the test's folder, then compares
// what it leaves in ed, on the screen and in the file. WriteConfig or WriteFile sets up the file,
// or a test leaves it out to bring up the question; Run then plays the keys. A run takes its
// settings from the file at its start, and the K command reads the file again within a run, so the
// order of writing and running matters.
class ConfigTest : public EditorTest {};

TEST_F(ConfigTest, SettingLinesFollowTheirRules) {
    // WIDTH and HITE give a size while ed keeps the last coordinate, so 100 becomes 99, held
    // between 2 and 319 or 349. WIDTH=2 would give 1 and is raised to 2. Halves round to the even
    // neighbour: 7.5 gives 8, 6.5 gives 6. Names count in capitals, but not to the last letter:
    // SCARY sets the page colour, while screencolor leaves the factory 15. A size that is no
    // number, or has no equals sign, ends at the lower limit.
    struct Case { const char* line; int16_t EditorState::*field; int value; };
    for (Case c : {Case{"WIDTH=100", &EditorState::pageRight, 99},
                   Case{"WIDTH=1", &EditorState::pageRight, 2},
                   Case{"WIDTH=2", &EditorState::pageRight, 2},
                   Case{"HITE=500", &EditorState::pageBottom, 349},
                   Case{"BACKGROUNDTEXT=0", &EditorState::menuBackColor, 4},
                   Case{"BACKGROUNDTEXT=20", &EditorState::menuBackColor, 15},
                   Case{"STATUSBAR=5", &EditorState::statusBarOn, -1},
                   Case{"STATUSBAR=0.4", &EditorState::statusBarOn, 0},
                   Case{"SCREENCOLOR=7.5", &EditorState::pageColor, 8},
                   Case{"SCREENCOLOR=6.5", &EditorState::pageColor, 6},
                   Case{"screencolor=3", &EditorState::pageColor, 15},
                   Case{"SCARY=3", &EditorState::pageColor, 3},
                   Case{"DRAWINGCOLOR=12", &EditorState::drawColor, 12},
                   Case{"CURSORSTYLE=   2   'comment", &EditorState::cursorStyle, 2},
                   Case{"CURSORSTYLE=9", &EditorState::cursorStyle, 3},
                   Case{"FOREGROUNDTEXT=-3", &EditorState::menuTextColor, 0},
                   Case{"PIXMONGERTAG=0", &EditorState::tagOn, 0},
                   Case{"WIDTH=99999999999999", &EditorState::pageRight, 319},
                   Case{"HITE=-70000", &EditorState::pageBottom, 2},
                   Case{"HITE=1e999", &EditorState::pageBottom, 349},
                   Case{"HITE=2E1", &EditorState::pageBottom, 19},
                   Case{"HITE=x50", &EditorState::pageBottom, 2},
                   Case{"HITE 50", &EditorState::pageBottom, 2},
                   Case{"HITE=", &EditorState::pageBottom, 2}}) {
        WriteConfig(std::string(c.line) + "\r\n");
        Run("<Esc>");
        // The field is a pointer to member, so one loop can check a different setting of ed in
        // each case.
        EXPECT_EQ(ed.*c.field, c.value) << c.line;
    }
}

TEST_F(ConfigTest, JunkAndBinaryLinesAreSkipped) {
    std::string junk = "garbage\r\n\r\n'WIDTH=50\r\n";
    // The length 6 is needed because the text starts with a zero byte, where a plain literal would
    // end at once.
    junk += std::string("\0\xff\xfe\x01WI", 6) + "\r\n";
    junk += std::string(5000, 'H') + "\n";
    // A lone carriage return and a lone line feed each end a line here, so both settings must take
    // effect. They stand after the factory text, and the later line wins.
    junk += "DRAWINGCOLOR=9\rHITE=200\n";
    WriteFile("PXM3.CFG", DefaultConfigText() + junk);
    Run("<Esc>");
    // Still the full width: neither the WIDTH behind the apostrophe nor the WI inside the binary
    // line was taken as a setting.
    EXPECT_EQ(ed.pageRight, 319);
    EXPECT_EQ(ed.drawColor, 9);
    EXPECT_EQ(ed.pageBottom, 199);
}

TEST_F(ConfigTest, DefaultFileGivesTheFactorySettings) {
    WriteConfig();
    Run("<Esc>");
    EXPECT_EQ(ed.pageColor, 15);
    EXPECT_EQ(ed.tagOn, -1);
    EXPECT_EQ(ed.statusBarOn, 0);
    EXPECT_EQ(ed.pageRight, 319);
    EXPECT_EQ(ed.pageBottom, 349);
    EXPECT_EQ(ed.cursorX, 159);
    EXPECT_EQ(ed.cursorY, 100);
    // 320 x 350 pixels at four bits each are 56000 bytes, and 6 more come on top.
    EXPECT_EQ(ed.pageImageBytes, 56006);
}

TEST_F(ConfigTest, MissingFileAnsweredNoRunsOnTheInitialValues) {
    Run("n<Esc>");
    EXPECT_FALSE(HasFile("PXM3.CFG"));
    // The factory file would give -1 here, so 0 shows that its settings were not used in its
    // place.
    EXPECT_EQ(ed.tagOn, 0);
    EXPECT_EQ(ed.cursorX, 159);
    EXPECT_EQ(ed.cursorY, 100);
    EXPECT_EQ(TheMachine().videoMode, 13);
}

TEST_F(ConfigTest, MissingFileQuestionStandsOnTheTextScreen) {
    // With no keys at all the run stops at the question, which leaves its text page standing for
    // the checks.
    Run("");
    std::string page = TextPageAsUtf8(TheMachine().shownPage);
    size_t row12 = 11 * 81;   // 80 characters and a line end a row
    EXPECT_EQ(page.substr(row12 + 4, 40), "Your Config File PXM3.CFG was not found.");
    EXPECT_EQ(page.substr(row12 + 81 + 4, 39), "Would you like to make a new one? (Y/N)");
}

TEST_F(ConfigTest, MissingFileAnsweredYesWritesTheFactoryFile) {
    Run("Y");
    ASSERT_TRUE(HasFile("PXM3.CFG")) << "named as the question names it";
    EXPECT_FALSE(HasFile("pxm3.cfg"));
    EXPECT_EQ(ReadFile("PXM3.CFG"), DefaultConfigText());
    EXPECT_EQ(ed.tagOn, 0);   // the run itself goes on with the initial values
}

// The program did not make the empty file, so it stays; Y replaces it under its name.
TEST_F(ConfigTest, EmptyFileIsKeptAndTheQuestionAsked) {
    // The file is emptied again for each key, since an answer of y fills it. The last check of the
    // round makes sure that the text went into the file under its old spelling and not into a
    // second one.
    for (const char* key : {"", "n", "y"}) {
        WriteFile("Pxm3.Cfg", "");
        Run(key);
        if (*key == 0) {   // the run ends at the question
            EXPECT_EQ(TextPageAsUtf8(TheMachine().shownPage).substr(11 * 81 + 4, 40),
                      "Your Config File PXM3.CFG was not found.");
        }
        ASSERT_TRUE(HasFile("Pxm3.Cfg")) << key;
        EXPECT_EQ(ReadFile("Pxm3.Cfg"), *key == 'y' ? DefaultConfigText() : "") << key;
        EXPECT_FALSE(HasFile("PXM3.CFG")) << key;
    }
}

TEST_F(ConfigTest, FileNameIsFoundWithoutRegardToCase) {
    // The added colour tells the two outcomes apart: 5 can only come from this file, not from the
    // initial values.
    WriteFile("pxm3.cfg", DefaultConfigText() + "DRAWINGCOLOR=5\r\n");
    Run("<Esc>");
    EXPECT_EQ(ed.drawColor, 5);
}

TEST_F(ConfigTest, ModifyWithAllDefaultsWritesTheFactoryFile) {
    WriteConfig("SCREENCOLOR=2\r\nDRAWINGCOLOR=3\r\n");
    // M asks for confirmation and then for nine values. Nine empty answers take the factory
    // values, not those of the present file, so the 2 and 3 written above disappear from it. The x
    // is one more key the command takes before it ends.
    Run("<Esc>My<Enter*9>x");
    EXPECT_EQ(ReadFile("PXM3.CFG"), DefaultConfigText());
    EXPECT_EQ(ed.pageColor, 2);      // in force until K
    EXPECT_EQ(ed.drawColor, 3);
    EXPECT_EQ(Pixel(10, 10), 2);
}

TEST_F(ConfigTest, ModifyWritesTypedValuesInColumns) {
    WriteConfig();
    Run("<Esc>M" "y" "7<Enter>3<Enter>12<Enter><Enter><Enter>1<Enter>0<Enter>100<Enter>50<Enter>x");
    std::string file = ReadFile("PXM3.CFG");
    // The remarks start in the same column whatever the length of the value. They are fixed text
    // and do not follow it: WIDTH=100 still says 320, STATUSBAR=1 still says off.
    EXPECT_NE(file.find("SCREENCOLOR=7                   'Starting Bacground Color\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("STATUSBAR=1                     'Status bar iz off\r\n"), std::string::npos);
    EXPECT_NE(file.find("WIDTH=100                       'Screen Width iz 320\r\n"),
              std::string::npos);
    // Kill Pikcher then starts from the new file.
    Run("<Esc>M" "y" "7<Enter>3<Enter>12<Enter><Enter><Enter>1<Enter>0<Enter>100<Enter>50<Enter>xKy");
    EXPECT_EQ(ed.pageColor, 7);
    EXPECT_EQ(ed.cursorStyle, 3);
    EXPECT_EQ(ed.drawColor, 12);
    EXPECT_EQ(ed.statusBarOn, -1);
    EXPECT_EQ(ed.tagOn, 0);
    EXPECT_EQ(ed.pageRight, 99);
    EXPECT_EQ(ed.pageBottom, 49);
    EXPECT_EQ(Pixel(50, 20), 7);
    // x = 150 lies beyond the new right edge of 99, so it is black and not page colour 7.
    EXPECT_EQ(Pixel(150, 20), 0);
}

TEST_F(ConfigTest, ModifyAnsweredNoChangesNothing) {
    WriteConfig("DRAWINGCOLOR=3\r\n");
    std::string before = ReadFile("PXM3.CFG");
    Run("<Esc>Mn");
    EXPECT_EQ(ReadFile("PXM3.CFG"), before);
    EXPECT_EQ(Count(0, 0, 319, 349, 4), 0);
}

TEST_F(ConfigTest, KillWithTheFileGoneAsksOnTheGraphicsPage) {
    WriteConfig("DRAWINGCOLOR=5\r\n");
    Run("<Esc>");
    std::filesystem::remove(dir + "/PXM3.CFG");
    // The y confirms the kill, and the script then runs out at the question about the file. The
    // second machine below starts over with both answers.
    StartTestMachine("y", 0);
    EXPECT_THROW(KillPicture(), OutOfKeys);   // waiting at the question
    EXPECT_GT(Count(0, 154, 319, 167, 15), 100);    // two lines of white text
    EXPECT_GT(Count(0, 168, 319, 181, 15), 100);
    // Both whole in the 320-pixel window: nothing beyond it, the last letters in it.
    EXPECT_EQ(Count(320, 150, 639, 190, 15), 0);
    EXPECT_GT(Count(312, 154, 319, 167, 15), 0) << "the full stop of line 1";
    EXPECT_GT(Count(308, 168, 315, 181, 15), 0) << "the bracket of line 2";
    EXPECT_EQ(Count(0, 0, 319, 150, 0), 320 * 151);
    StartTestMachine("yY", 0);
    KillPicture();
    EXPECT_EQ(ReadFile("PXM3.CFG"), DefaultConfigText());
    EXPECT_EQ(ed.drawColor, 0);
    EXPECT_EQ(Count(0, 0, 319, 349, 15), 320 * 350);
}
