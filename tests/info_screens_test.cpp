// The troubleshooting (E), history (I) and exit screens: every fixed line at its row
// and column, the page frame, the keys that turn a page, the way back to the drawing
// and the built-in prose.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "help/info_page.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_host.h"

namespace {

// Most of these tests call a page function in-process and read the result from the machine's shown
// text page, one row of UTF-8 at a time. A key script shorter than the number of pages makes the
// function throw OutOfKeys, and that leaves the page it was waiting on to be examined.
// StartOnADrawing comes first in these cases and gives each a fresh drawing, snapshot and key
// script. InfoLines supplies the built-in prose, whose line counts and widths must suit the rows
// and boxes the screens keep for it. The headless tests run the whole program instead and check
// its dumped text, state and pixels.
const std::string kBlocks = [] {
    std::string s;
    for (int i = 0; i < 80; i++) s += "█";
    return s;
}();

// Row r (1-25) of the shown text page, UTF-8, 80 characters.
std::string Row(int r) {
    // The page comes as one string with a line end between rows, so a row is found by walking over
    // the line ends before it: r = 3 steps over two, r = 1 over none.
    std::string page = TextPageAsUtf8(TheMachine().shownPage);
    size_t at = 0;
    for (int i = 1; i < r; i++) at = page.find('\n', at) + 1;
    // If no line end follows the last row, find gives npos, and substr cuts the oversized count
    // down to what is left.
    return page.substr(at, page.find('\n', at) - at);
}

// The characters of a row, each as its UTF-8 bytes.
std::vector<std::string> Cells(int r) {
    std::string row = Row(r);
    std::vector<std::string> cells;
    for (size_t i = 0; i < row.size();) {
        // The byte must be unsigned: as a signed char, a lead byte such as 0xE2 would be negative
        // and pass for a one-byte character.
        unsigned char c = row[i];
        // The lead byte tells the length of the character. A "█" is E2 96 88, and 0xE2 lies below
        // 0xF0 but not below 0xE0, so three bytes form one cell.
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cells.push_back(row.substr(i, n));
        i += n;
    }
    return cells;
}

// Counts the bytes that are not continuation bytes (binary 10xxxxxx), so "■ " is 4 bytes but 2
// characters. Screen columns are counted in these characters, not in bytes.
size_t Characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// As many characters as the expected text has, from the row and column on.
std::string At(int row, int col, const std::string& expected) {
    std::vector<std::string> cells = Cells(row);
    std::string out;
    // Columns count from 1 and cells from 0. An expected text that would run past column 80 gives
    // a shorter result, so the comparison fails instead of reading beyond the row.
    for (size_t i = col - 1; i < cells.size() && i < col - 1 + Characters(expected); i++)
        out += cells[i];
    return out;
}

// A row of blanks only, or an empty one, has no other character to find, and find_first_not_of
// then gives npos.
bool BlankRow(int r) { return Row(r).find_first_not_of(' ') == std::string::npos; }

// Row and column both count from 1. The text is compared over its own length only, so whatever
// follows it on the row goes unchecked.
struct Line {
    int row, col;
    const char* text;
};

// Starts on the white page with a few marks, its snapshot taken, keys to come.
void StartOnADrawing(const std::string& keys) {
    StartBlankPage(keys, 0);
    FillBox(10, 10, 60, 40, 4);
    DrawLine(0, 349, 319, 0, 2);
    // Taken after both marks, so the snapshot includes them and a screen that restores it must
    // bring them back.
    TakeSnapshot();
}

// ---- troubleshooting ----

struct TroublePage {
    // Also the number of blanks put in the key script: with 2, two pages are turned and the third
    // one waits.
    int keysBefore;               // pages already turned
    std::vector<Line> lines;      // fixed texts at their places
    std::vector<int> ownRows;     // rows of our own prose (not blank)
    std::vector<int> blankRows;
};

// On each page the three lists together name every row from 2 to 24 once; rows 1 and 25 are the
// frame and are checked apart. A text moved to another row therefore needs its old row put in
// blankRows and its new one taken out. The prompt stands at row 23, column 5 on the first page and
// at row 24, column 10 on the others.
const TroublePage kTroublePages[] = {
    {0,
     {{3, 5, "Tha Vexom Pixmonger <verzion 3.0> Error Trubbleshooting"},
      {5, 1, "  Bad File Name:"},
      {6, 1, "  ■ You may hav tried to load a file that duz not exist.  If this iz"},
      {7, 1, "    tha case you may want to yuze tha (O)perating System command to"},
      {8, 1, "    check to make sher you hav tha rite filename."},
      {9, 1, "  ■ You may hav tried to save a file with an improper filename."},
      {10, 1, "    Filenamez must be less than 8 characterz in length and hav"},
      {11, 1, "    less than three letterz for an extenshun (letterz after tha"},
      {12, 1, "    period).  You may only uze wun period in yer filename.  You"},
      {13, 1, "    shud not uze spaces and try to limit yer filenames to just"},
      {14, 1, "    letterz and numberz and not a lot uv fancy characterz.  Also"},
      {15, 1, "    if you specify a path to save it to make sher that path exists"},
      {16, 1, "    and that yer typing it correctly."},
      {23, 5, "       Press a key to continyew "}},
     {},
     {2, 4, 17, 18, 19, 20, 21, 22, 24}},
    {1,
     {{3, 1, "  Not Nuff Memory:"},
      {4, 1, "  ■ You are running out uv convenchunal memory.  To remedy this"},
      {5, 1, "    try tha following."},
      {6, 1, "    - Don't run TSR(Terminate and Stay rezident) programz in tha"},
      {7, 1, "      background while running tha Pixmonger."},
      {8, 1, "    - If you've been uzing tha Buffer Commandz and don't need"},
      {9, 1, "      whatz in tha grafix buffer then uze tha (B)uffer command"},
      {10, 1, "      to flush tha buffer and get more memory."},
      {12, 1, "  PXM3.PIC Missing or alterd:"},
      {13, 1, "  ■ Sumwun haz deleted or messd with tha title screen uv Tha"},
      {14, 1, "    Pixmonger.  If you still hav yer original ZIP file then"},
      {15, 1, "    try extractig PXM3.PIC frum it again.  If tha problem"},
      {16, 1, "    persists, try Downloading a clean copy uv Tha Vexom Pixmonger"},
      {20, 1, "  RUV.PIC Missing or alterd:"},
      {21, 1, "  ■ You've tried to load tha Zeruziz Ivav or tha pencil cursor"},
      {22, 1, "    and tha grafix for it are missing or alterd.  See entry abuv."},
      {24, 10, "       Press a key to continyew "}},
     {17, 18},
     {2, 11, 19, 23}},
    {2,
     {{3, 1, "  Program rekwires an EGA Monitor:"},
      {4, 1, "  ■ This program rekwires an EGA monitor or better to run.  Sorry."},
      {6, 1, "  File Not Found:  "},
      {7, 1, "  ■ You are trying to load a file that duz not exist.  If you think"},
      {8, 1, "    tha file duz exist, try retyping tha filename or checking to"},
      {9, 1, "    make sher you spelld it rite."},
      {11, 1, "  Loading rong file format:"},
      {12, 1, "  ■ You are trying to load a Bitmap az a Bitplane or vice versa."},
      {13, 1, "    try loading it az tha other type uv pikcher.  Any .PXN files"},
      {14, 1, "    frum previous verzionz uv tha Pixmonger shud be loaded az"},
      {15, 1, "    bitmapz.  If you continue to hav problemz, tha pikcher file"},
      {16, 1, "    you're trying to load may be niether type uv pikcher format"},
      {17, 1, "    and therefore unloadabul in Tha Pixmonger."},
      {24, 10, "       Press a key to continyew   "}},
     {},
     {2, 5, 10, 18, 19, 20, 21, 22, 23}},
    {3,
     {{3, 1, "  If sumthing really strange happenz like tha program crashez "},
      {12, 1, "  that it izn't my fault. "},
      {24, 10, "       Press a key to continyew   "}},
     {4, 5, 6, 7, 8, 9, 10, 11},
     {2, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
};

// Each page is reached from a new start with just enough keys to turn the pages before it, so a
// failure on one page does not disturb the next.
TEST(TroubleshootingPages, EveryLineStandsAtItsRowAndColumn) {
    for (const TroublePage& p : kTroublePages) {
        StartOnADrawing(std::string(p.keysBefore, ' '));
        EXPECT_THROW(TroubleshootingPages(), OutOfKeys);   // waiting at the page
        SCOPED_TRACE("page " + std::to_string(p.keysBefore + 1));
        EXPECT_EQ(TheMachine().shownPage, 0);
        EXPECT_EQ(Row(1), kBlocks);
        EXPECT_EQ(Row(25), kBlocks);
        for (const Line& l : p.lines) EXPECT_EQ(At(l.row, l.col, l.text), l.text) << l.row;
        for (int r : p.ownRows) EXPECT_FALSE(BlankRow(r)) << r;
        for (int r : p.blankRows) EXPECT_TRUE(BlankRow(r)) << r;
    }
}

// Keys typed while a page is drawn are thrown away: only a later key turns it.
TEST(TroubleshootingPages, KeysTypedAheadAreDiscarded) {
    StartOnADrawing("");
    // These go in through PushKey and not through the start's script, whose keys do turn pages in
    // the other tests. Had one of them counted, the second page would show "Not Nuff Memory" on
    // row 3 and not the title.
    PushKey(" ");
    PushKey(" ");
    EXPECT_THROW(TroubleshootingPages(), OutOfKeys);
    EXPECT_EQ(At(3, 5, "Tha Vexom"), "Tha Vexom");
}

TEST(TroubleshootingPages, OurOwnProseFitsThePage) {
    std::vector<std::string> download = InfoLines("trouble_download");
    std::vector<std::string> disclaimer = InfoLines("trouble_disclaimer");
    // The counts match the rows reserved in kTroublePages: 17 and 18 on the second page, 4 to 11
    // on the fourth. A line more or less would move the fixed texts around them or leave a
    // reserved row blank.
    ASSERT_EQ(download.size(), 2u);
    ASSERT_EQ(disclaimer.size(), 8u);
    for (const auto* lines : {&download, &disclaimer})
        for (const std::string& line : *lines) {
            EXPECT_LE(line.size(), 77u) << line;
            EXPECT_EQ(line.substr(0, 2), "  ") << line;
        }
}

// ---- history ----

TEST(HistoryPages, ThirtyEightLinesOfSeventySixInParagraphs) {
    std::vector<std::string> lines = InfoLines("history");
    // 38 lines are 18 for the first page, below its title, and 20 for the second, which has no
    // title.
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0].substr(0, 5).find_first_not_of(' '), 4u) << "starts a paragraph";
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 76u) << line;
        size_t indent = line.find_first_not_of(' ');
        // Four blanks open a paragraph and two continue it. A blank line gives npos and fails
        // here, so paragraphs are told apart by indent alone.
        EXPECT_TRUE(indent == 2 || indent == 4) << line;
    }
    EXPECT_NE(lines.back().find_first_not_of(' '), std::string::npos);
}

TEST(HistoryPages, TwoPagesWithTheTitleAndTheHistoryInOrder) {
    std::vector<std::string> lines = InfoLines("history");
    ASSERT_EQ(lines.size(), 38u);
    StartOnADrawing("");
    EXPECT_THROW(HistoryPages(), OutOfKeys);
    EXPECT_EQ(Row(1), kBlocks);
    EXPECT_EQ(Row(25), kBlocks);
    // The title has 36 characters, and 44 blanks fill the row to 80, so nothing else may stand
    // beside it.
    EXPECT_EQ(Row(3), std::string("  Tha History uv Tha Vexom Pixmonger") + std::string(44, ' '));
    EXPECT_TRUE(BlankRow(4));
    for (int i = 0; i < 18; i++) EXPECT_EQ(Row(5 + i).substr(0, 76), lines[i] + std::string(76 - lines[i].size(), ' '));
    EXPECT_TRUE(BlankRow(23));
    EXPECT_EQ(Row(24), "       Press a key to continyew" + std::string(49, ' '));

    StartOnADrawing("<Esc>");   // any key turns the page, Esc too
    EXPECT_THROW(HistoryPages(), OutOfKeys);
    EXPECT_EQ(Row(1), kBlocks);
    for (int i = 18; i < 38; i++) EXPECT_EQ(Row(3 + i - 18).substr(0, 76), lines[i] + std::string(76 - lines[i].size(), ' '));
    EXPECT_TRUE(BlankRow(2));
    EXPECT_TRUE(BlankRow(23));
    EXPECT_EQ(At(24, 1, "       Press a key to continyew"), "       Press a key to continyew");
}

// ---- back to the drawing ----

struct ReturnCase {
    const char* name;
    std::function<void()> command;
    const char* keys;             // one key a page
};

TEST(InfoScreens, TheDrawingComesBackAsTheSnapshotHeldIt) {
    const ReturnCase cases[] = {
        {"troubleshooting", TroubleshootingPages, "ab<Esc><Up>"},
        {"history", HistoryPages, "<Enter>x"},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnADrawing(c.keys);
        // A value other than 0, so that the check of displayStartY shows the scroll position was
        // really set again on return.
        ed.viewTop = 37;
        // Copied before the two boxes are drawn, over the full 640 columns, so equality at the end
        // covers the hidden columns beside the page too.
        std::vector<uint8_t> page(&TheMachine().vram[0][0], &TheMachine().vram[0][0] + 640 * 350);
        FillBox(100, 100, 200, 200, 9);   // drawn after the snapshot: gone afterwards
        FillBox(400, 10, 500, 20, 3);     // off the page: cleared
        c.command();
        EXPECT_EQ(TheMachine().videoMode, kModeGraphicsWindow);
        EXPECT_EQ(TheMachine().displayStartY, 37);
        EXPECT_FALSE(TheMachine().blanked);
        std::vector<uint8_t> now(&TheMachine().vram[0][0], &TheMachine().vram[0][0] + 640 * 350);
        EXPECT_TRUE(now == page);
        EXPECT_EQ(KeysWaiting(), 0);
        EXPECT_THROW(PollKey(), OutOfKeys);   // every key was taken by a page
    }
}

// E and I in either case, from the drawing loop to their last page and back to it.
TEST(InfoScreens, LettersOpenThemAndDrawingGoesOn) {
    // The number of blanks is one less than the number of pages: three for the four
    // troubleshooting pages, one for the two of the history.
    const struct {
        const char* keys;    // the letter and the keys to the last page
        const char* shown;   // on the last page
    } cases[] = {
        {"e   ", "  If sumthing really strange happenz"},
        {"E   ", "  If sumthing really strange happenz"},
        {"i ", "  tu yer drawing!"},
        {"I ", "  tu yer drawing!"},
    };
    for (const auto& c : cases) {
        // The three steps right put the cursor at 162 before the letter is typed, so the steps
        // after the return have a known start. The script ends while the last page waits, and the
        // run must still exit with 0.
        std::string keys = std::string("<Esc><Right*3>") + c.keys;
        HeadlessRun run = RunHeadless(keys, {{"PXM3.CFG", DefaultConfigText()}});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.text.find(c.shown), std::string::npos) << keys << "\n" << run.text;
        EXPECT_EQ(run.StateNumber("videoMode"), 3) << keys;
        // One more key turns the last page: the drawing is back and takes the arrows.
        HeadlessRun back = RunHeadless(keys + "x<Right*2>", {{"PXM3.CFG", DefaultConfigText()}});
        EXPECT_EQ(back.StateNumber("videoMode"), 13) << keys;
        // From 159, three steps before the screen and two after it give 164; the x that turns the
        // last page must not count as a drawing key.
        EXPECT_EQ(back.StateNumber("cursorX"), 164) << keys;
        for (int x = 159; x <= 164; x++) EXPECT_EQ(back.Pixel(x, 100), 0) << x;
        EXPECT_EQ(back.Pixel(165, 100), 15);
    }
}

// ---- exit screen ----

TEST(ExitScreen, BothBoxesWithTheirFramesInLightRed) {
    StartOnADrawing("");
    // The process id keeps two runs at the same time from using the same file.
    std::string open = "/tmp/pixmonger-exit-" + std::to_string(getpid()) + ".txt";
    // A file left open on number 1 before the call lets the test see that ExitScreen closes it.
    ASSERT_TRUE(OpenFile(1, open, kOutput));
    ExitScreen();
    EXPECT_FALSE(IsOpen(1));
    std::remove(open.c_str());
    const Machine& m = TheMachine();
    EXPECT_EQ(m.videoMode, 2);
    std::string dash48, dash66;
    for (int i = 0; i < 48; i++) dash48 += "─";
    for (int i = 0; i < 66; i++) dash66 += "─";
    // The upper box takes 76 columns: 5 for the left corner, 66 dashes, 5 for the right corner
    // with its closing blank.
    EXPECT_EQ(At(1, 1, " ┌┌─┌" + dash66 + "┐─┐┐ "), " ┌┌─┌" + dash66 + "┐─┐┐ ");
    EXPECT_EQ(At(2, 1, " ││ │ If you enjoy Tha Vexom Pixmonger v3.0, Please consider sending a │ ││"),
              " ││ │ If you enjoy Tha Vexom Pixmonger v3.0, Please consider sending a │ ││");
    for (int r = 3; r <= 5; r++) {
        EXPECT_EQ(At(r, 1, " ││ │ "), " ││ │ ") << r;
        // The left border fills columns 1 to 6 and the right one starts at 71, which leaves 64
        // columns, the limit for the lines of exit_donation.
        EXPECT_EQ(At(r, 71, " │ ││ "), " │ ││ ") << r;
    }
    EXPECT_TRUE(BlankRow(6));
    EXPECT_EQ(At(7, 1, "       ┌┌─┌" + dash48 + "┐─┐┐ "), "       ┌┌─┌" + dash48 + "┐─┐┐ ");
    EXPECT_EQ(At(8, 1, "       ││ │ This program wud not hav been possibul without │ ││ "),
              "       ││ │ This program wud not hav been possibul without │ ││ ");
    for (int r = 9; r <= 15; r++) {
        EXPECT_EQ(At(r, 1, "       ││ │ "), "       ││ │ ") << r;
        // Here the left part ends at column 12 and the right border starts at 59, which leaves 46
        // columns for the credits.
        EXPECT_EQ(At(r, 59, " │ ││ "), " │ ││ ") << r;
    }
    // The seven credit lines fill rows 9 to 15. A square opens an entry and two blanks continue
    // it, so the last entry runs over rows 13 to 15.
    for (int r : {9, 11, 13}) EXPECT_EQ(At(r, 13, "■ "), "■ ") << r;
    for (int r : {10, 12, 14, 15}) EXPECT_EQ(At(r, 13, "  "), "  ") << r;
    for (int r = 16; r <= 25; r++) EXPECT_TRUE(BlankRow(r)) << r;
    // Everything written in 12 on 0; what follows is white.
    for (int r = 0; r < 15; r++)
        for (int c = 0; c < 75; c++)
            if (r != 5 && (r < 6 || c < 63)) {
                EXPECT_EQ(m.text[0][r][c].attr, 0x0C) << r << "," << c;
            }
    EXPECT_EQ(m.textFg, 15);
    EXPECT_EQ(m.textBg, 0);
    EXPECT_EQ(m.cursorRow[0], 16);   // row 17, below the blank line
    EXPECT_EQ(m.cursorCol[0], 0);
}

TEST(ExitScreen, OurOwnLinesFitTheBoxes) {
    std::vector<std::string> letter = InfoLines("exit_donation");
    std::vector<std::string> credits = InfoLines("exit_credits");
    ASSERT_EQ(letter.size(), 3u);
    ASSERT_EQ(credits.size(), 7u);
    for (const std::string& line : letter) EXPECT_LE(line.size(), 64u) << line;
    for (const std::string& line : credits) {
        EXPECT_LE(line.size(), 46u) << line;
        // 0xFE is the square "■" in code page 437. These lines hold the bytes of that code page,
        // while the screen is read back as UTF-8.
        EXPECT_TRUE(line.substr(0, 2) == "\xFE " || line.substr(0, 2) == "  ") << line;
    }
    EXPECT_EQ(credits[0].substr(0, 2), "\xFE ");
}

// Quitting leaves the exit screen in the terminal as well, coloured.
TEST(ExitScreen, QuitEchoesItToStandardOutput) {
    HeadlessRun run = RunHeadless("<Esc>Qy", {{"PXM3.CFG", DefaultConfigText()}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The escape sequence sets bright red (91) on black (40), the terminal's form of colour 12 on
    // 0.
    EXPECT_NE(run.output.find("\x1b[0;91;40m ││ │ If you enjoy Tha Vexom Pixmonger v3.0"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.text.find("This program wud not hav been possibul without"), std::string::npos);
    EXPECT_EQ(run.StateNumber("videoMode"), 2);
}

}  // namespace
