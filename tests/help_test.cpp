// The help: the built-in text and its form, the menu rows, the viewer's jumps, scroll
// limits and pages, the undo image parked in the backup file, and the way back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "help/help_text.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/textscreen.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_host.h"

namespace {

struct Header {
    int line;
    const char* text;
};

const Header kHeaders[] = {
    {5, "AAA........ A) - Alterabul Shaypz ........................................AAA"},
    {33, "BBB........ B) - Buffer Manager ..........................................BBB"},
    {58, "CCC........ C) - Cursor Manager ..........................................CCC"},
    {83, "DDD........ D) - Zeruziz ivav ............................................DDD"},
    {90, "EEE........ E) - Error Trubbleshooting ...................................EEE"},
    {95, "FFF........ F) - Fill Manager ............................................FFF"},
    {125, "GGG........ G) - Generate Random Backgroundz .............................GGG"},
    {153, "HHH........ H) - Help ....................................................HHH"},
    {174, "III........ I) - Informayshun ............................................III"},
    {180, "JJJ........ J) - Jump Factorz ............................................JJJ"},
    {192, "KKK......... K) - Kill Pikcher ...........................................KKK"},
    {199, "LLL......... L) - Load Pikcher ...........................................LLL"},
    {221, "MMM......... M) - Modify Config File .....................................MMM"},
    {259, "NNN......... N) - Non Draw Mode ..........................................NNN"},
    {270, "OOO......... O) - Operating System .......................................OOO"},
    {279, "PPP......... P) - Paint Fill..............................................PPP"},
    {287, "QQQ......... Q) - Kwit ...................................................QQQ"},
    {293, "RRR.......... R) - Regular Shaypz ........................................RRR"},
    {316, "SSS.......... S) - Selector (Save/Glyphate)...............................SSS"},
    {345, "TTT.......... T) - Text Manager...........................................TTT"},
    {366, "UUU.......... U) - Undo ..................................................UUU"},
    {375, "VVV........... V) - Vyew Status ..........................................VVV"},
    {381, "WWW........... W) - Rite .................................................WWW"},
    {389, "XXX........... X) - X Coordinate .........................................XXX"},
    {393, "YYY........... Y) - Y Coordinate .........................................YYY"},
    {397, "ZZZ........... Z) - Zoom In ..............................................ZZZ"},
    {410, "F1 F1 F1...... F1) - Status Bar......................................F1 F1 F1"},
    {416, "F2 F2 F2...... F2) - Slower Fool Slower..............................F2 F2 F2"},
    {420, "F3 F3 F3...... F3) - Faster Fool Faster..............................F3 F3 F3"},
};

bool StartsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

TEST(HelpText, Has424LinesOfAtMost77Characters) {
    std::vector<std::string> text = HelpTextLines();
    ASSERT_EQ(text.size(), 424u);
    for (size_t i = 0; i < text.size(); i++)
        EXPECT_LE(text[i].size(), 77u) << "line " << i + 1;
}

TEST(HelpText, BannerHeadersAndLastLine) {
    std::vector<std::string> text = HelpTextLines();
    ASSERT_EQ(text.size(), 424u);
    EXPECT_EQ(text[0], std::string(77, '='));
    EXPECT_EQ(text[1], "Instrucshunz " + std::string(64, '-'));
    EXPECT_EQ(text[2], std::string(77, '='));
    EXPECT_EQ(text[3], "");
    for (const Header& h : kHeaders) EXPECT_EQ(text[h.line - 1], h.text) << "line " << h.line;
    EXPECT_EQ(text[423], " For More Info, Read tha PXM3.DOC file");
}

// The last line sends the reader to a manual: the build puts it beside the title
// picture (and the install beside the installed one), plain lines a terminal shows
// whole, shorter than the README and the help together, naming all three programs.
TEST(HelpText, TheManualTheLastLineNamesLiesBesideTheTitlePicture) {
    std::vector<std::string> text = HelpTextLines();
    ASSERT_EQ(text.size(), 424u);
    std::istringstream words(text[423]);
    std::string name;
    for (std::string word; words >> word;)
        if (word.find('.') != std::string::npos) name = word;   // the file name
    ASSERT_EQ(name, "PXM3.DOC");
    std::string data = BUILD_DATA_DIR;
    ASSERT_TRUE(std::filesystem::exists(data + "/PXM3.PIC"));
    std::ifstream in(data + "/" + name);
    ASSERT_TRUE(in) << data << "/" << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 50u);
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_LE(lines[i].size(), 77u) << "line " << i + 1;
        for (char c : lines[i]) EXPECT_TRUE(c >= 32 && c < 127) << "line " << i + 1;
    }
    std::ifstream readme(std::string(SOURCE_DIR) + "/README.md");
    size_t readmeLines = 0;
    for (std::string line; std::getline(readme, line);) readmeLines++;
    EXPECT_LT(lines.size(), readmeLines + text.size());
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const char* program : {"pixmonger ", "pixmonger-headless", "pixmonger-convert"})
        EXPECT_NE(all.find(program), std::string::npos) << program;
}

// Each section: header, blank line, a "  * " summary, then "  . " paragraphs; a
// paragraph's further lines are indented by four blanks; blank lines between them.
TEST(HelpText, SectionsHaveTheSummaryAndSubFunctionForms) {
    std::vector<std::string> text = HelpTextLines();
    ASSERT_EQ(text.size(), 424u);
    const int count = sizeof kHeaders / sizeof kHeaders[0];
    for (int s = 0; s < count; s++) {
        int first = kHeaders[s].line;                          // header, 1-based
        int end = s + 1 < count ? kHeaders[s + 1].line : 424;  // next header or last line
        SCOPED_TRACE(kHeaders[s].text);
        EXPECT_EQ(text[first], "");
        EXPECT_TRUE(StartsWith(text[first + 1], "  * "));
        EXPECT_EQ(text[end - 2], "") << "the line before the next section";
        int summaries = 0;
        for (int n = first + 2; n < end; n++) {             // 1-based line n + 1
            const std::string& line = text[n - 1];
            const std::string& before = text[n - 2];
            if (line.empty()) continue;
            bool opens = StartsWith(line, "  * ") || StartsWith(line, "  . ");
            summaries += StartsWith(line, "  * ");
            if (opens)
                EXPECT_EQ(before, "") << "line " << n << " opens a paragraph";
            else
                EXPECT_TRUE(StartsWith(line, "    ") && line[4] != ' ' && !before.empty())
                    << "line " << n << ": " << line;
        }
        EXPECT_EQ(summaries, 1);
    }
}

struct MenuRow {
    int row, column;
    std::string text;
    int colour;
};

// The menu as it must stand, columns and rows from 1.
const std::vector<MenuRow> kMenu = {
    {1, 1, std::string(80, '\xDB'), 15},
    {3, 15, "Tha Vexom Pixmonger <verzion 3.0> Help Menyew", 15},
    {5, 4, "A) Alterabul Shaypz", 3},       {5, 49, "N) Non Draw Mode", 15},
    {6, 4, "B) Buffer Manager", 10},        {6, 49, "O) Operating System", 10},
    {7, 4, "C) Cursor Manager", 15},        {7, 49, "P) Paint Fill", 9},
    {8, 4, "D) Zeruziz Ivav", 5},           {8, 49, "Q) Kwit", 10},
    {9, 4, "E) Error Troubleshooting", 14}, {9, 49, "R) Regular Shaypz", 3},
    {10, 4, "F) Fill Manager", 9},          {10, 49, "S) Selector (Save/Glyphate)", 2},
    {11, 4, "G) Generate Random Background", 3}, {11, 49, "T) Text Manager", 12},
    {12, 4, "H) Help", 14},                 {12, 49, "U) Undo", 10},
    {13, 4, "I) Informayshun(History)", 14}, {13, 49, "V) Vyew Status", 10},
    {14, 4, "J) Jump Factor", 7},           {14, 49, "W) Rite", 12},
    {15, 4, "K) Kill Pikcher", 10},         {15, 49, "X) X Coordinate", 7},
    {16, 4, "L) Load Pikcher", 2},          {16, 49, "Y) Y Coordinate", 7},
    {17, 4, "M) Modify Config File", 10},   {17, 49, "Z) Zoom In", 10},
    {19, 4, "+) Extra Keys", 15},
    {21, 4, "Press any key for help on that key'z funkshun", 15},
    {22, 4, "Press Esc to go back to yer drawing", 15},
    {25, 1, std::string(80, '\xDB'), 15},
};

const TextCell& Cell(int page, int row, int column) {
    return TheMachine().text[page][row - 1][column - 1];
}

// The characters of a row of a page, CP437, 80 of them.
std::string RowText(int page, int row) {
    std::string s;
    for (int c = 1; c <= 80; c++) s += static_cast<char>(Cell(page, row, c).ch);
    return s;
}

class HelpTest : public EditorTest {
protected:
    // A white page with a few marks, scrolled to line 40, its snapshot taken; then the
    // help runs with the keys until they are used up.
    // watch: called after every drawing operation of the run (see test_host.h).
    void RunHelp(const std::string& keys, void (*watch)() = nullptr) {
        StartBlankPage(keys, 0);
        SetTestDrawingWatch(watch);
        FillBox(30, 60, 90, 120, 4);
        FillBox(200, 300, 250, 340, 1);
        FillBox(400, 10, 500, 20, 12);   // off the page: comes back cleared
        ed.viewTop = 40;
        SetDisplayStart(0, ed.viewTop);
        TakeSnapshot();
        before.assign(&TheMachine().vram[0][0], &TheMachine().vram[0][0] + 640 * 350);
        undoBefore = undoImage.bytes;
        finished = false;
        try {
            HelpMenu();
            finished = true;
        } catch (const OutOfKeys&) {
        }
    }
    // The window rows 4 to 18 of the shown page against table entries top+1 to top+15.
    void ExpectWindowAt(int top) {
        std::vector<std::string> text = HelpTextLines();
        int page = TheMachine().shownPage;
        for (int g = 1; g <= 15; g++) {
            int line = top + g - 1;   // entry top + g holds text line top + g - 1
            std::string want = line >= 1 && line <= int(text.size()) ? text[line - 1] : "";
            want.resize(78, ' ');
            EXPECT_EQ(RowText(page, 3 + g).substr(0, 78), want) << "row " << 3 + g;
        }
    }
    std::vector<uint8_t> before;
    std::vector<uint8_t> undoBefore;
    bool finished = false;
};

TEST_F(HelpTest, MenuRowsStandAtTheirPlacesInTheirColoursOnPageZero) {
    RunHelp("");
    EXPECT_FALSE(finished);
    const Machine& m = TheMachine();
    EXPECT_EQ(m.videoMode, kModeText80);
    EXPECT_EQ(m.shownPage, 0);
    EXPECT_EQ(m.activePage, 0);
    std::vector<std::string> expected(26, std::string(81, ' '));
    for (const MenuRow& r : kMenu) {
        SCOPED_TRACE(r.text);
        expected[r.row].replace(r.column, r.text.size(), r.text);
        for (size_t i = 0; i < r.text.size(); i++)
            EXPECT_EQ(Cell(0, r.row, r.column + int(i)).attr, r.colour) << "column " << i;
    }
    for (int row = 1; row <= 25; row++)
        EXPECT_EQ(RowText(0, row), expected[row].substr(1)) << "row " << row;
}

struct ViewerCase {
    const char* name;
    const char* keys;   // the first one is pressed at the menu
    int top;
};

void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.keys; }

class HelpViewerKeys : public HelpTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(HelpViewerKeys, SetTheWindowPosition) {
    RunHelp(GetParam().keys);
    ExpectWindowAt(GetParam().top);
}

const ViewerCase kViewerCases[] = {
    {"LowerA", "a", 5},
    {"UpperA", "A", 5},
    {"UpperM", "M", 221},
    {"LowerZ", "z", 397},
    {"PlusLeadsToF1", "+", 410},
    {"LetterInTheViewer", "as", 316},
    {"LowerHJumps", "ah", 153},
    {"UpScrollsOneLine", "h<Up>", 152},
    {"OtherKeyStartsAtTheBanner", "1", 0},
    {"FunctionKeyLeavesTopAlone", "<F1>", 0},
    {"UpAtZero", "<Up>", 0},
    {"UpAtOne", "<Home><Up>", 1},
    {"DownFromZero", "<Down>", 1},
    {"EndGives411", "<End>", 411},
    {"DownAtEnd", "<End><Down>", 411},
    {"DownFrom410", "<End><Up><Down><Down>", 411},
    {"PgDnFrom397Passes411", "z<PgDn>", 412},
    {"PgDnFrom398DoesNothing", "z<Down><PgDn>", 398},
    {"PgDnAtEnd", "<End><PgDn>", 411},
    {"PgUpFrom33", "b<PgUp>", 18},
    {"PgUpFrom18Then3", "b<PgUp><PgUp><PgUp>", 3},
    {"PgUpAt15", "<Home><Down*14><PgUp>", 15},
    {"PgUpAt16", "<Home><Down*15><PgUp>", 1},
    {"HomeGoesToOne", "y<Home>", 1},
};

INSTANTIATE_TEST_SUITE_P(, HelpViewerKeys, ::testing::ValuesIn(kViewerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, ViewerDownStopsAt411FromBelow) {
    RunHelp("+<Down*5>");
    ExpectWindowAt(411);
}

// Rules in 4 on 0 on both viewer pages; the window in 15 on 4; drawn on the hidden page
// and then shown, the two pages taking turns.
TEST_F(HelpTest, ViewerPagesAlternateAndCarryTheirRules) {
    RunHelp("a");
    const Machine& m = TheMachine();
    EXPECT_EQ(m.shownPage, 1);
    EXPECT_EQ(m.activePage, 2);
    const std::pair<int, unsigned char> rules[] = {{2, 196}, {3, 223}, {19, 220}, {20, 196}};
    for (int page : {1, 2})
        for (auto [row, ch] : rules) {
            EXPECT_EQ(RowText(page, row), std::string(78, char(ch)) + "  ") << page << row;
            EXPECT_EQ(Cell(page, row, 1).attr, 0x04);
        }
    for (int row = 4; row <= 18; row++) EXPECT_EQ(Cell(1, row, 40).attr, 0x4F);
    EXPECT_EQ(RowText(2, 4), std::string(80, ' ')) << "page 2 not drawn yet";

    RunHelp("ab");
    EXPECT_EQ(m.shownPage, 2);
    EXPECT_EQ(m.activePage, 1);
    ExpectWindowAt(33);
    EXPECT_EQ(RowText(1, 4).substr(0, 77), kHeaders[0].text);
}

TEST_F(HelpTest, EscInTheViewerRedrawsTheMenuAndASecondLetterOpensItAgain) {
    RunHelp("a<Esc>");
    EXPECT_EQ(TheMachine().shownPage, 0);
    EXPECT_EQ(RowText(0, 3).substr(14, kMenu[1].text.size()), kMenu[1].text);
    RunHelp("a<Esc>k");
    ExpectWindowAt(192);
}

TEST_F(HelpTest, TheUndoImageWaitsInTheBackupFileWhileTheViewerRuns) {
    RunHelp("a");
    EXPECT_EQ(undoImage.lastElement, 0) << "released while the text is shown";
    std::string file = ReadFile("Bakup.PIC");
    ASSERT_EQ(file.size(), 7u + 56006u);
    EXPECT_EQ(uint8_t(file[0]), 0xFD);
    EXPECT_EQ(uint8_t(file[5]) | uint8_t(file[6]) << 8, 56006);
    EXPECT_EQ(file.substr(7), std::string(undoBefore.begin(), undoBefore.begin() + 56006));

    RunHelp("a<Esc>");
    EXPECT_EQ(undoImage.bytes, undoBefore) << "read back at its full size";
}

// Esc at the menu: graphics mode 13 on the 640 x 350 screen, the page exactly the undo
// image, the columns beside it cleared, the window where it was, the display on.
TEST_F(HelpTest, EscAtTheMenuRestoresThePageExactly) {
    RunHelp("a<PgDn><Esc>c<Esc><Esc>");
    ASSERT_TRUE(finished);
    const Machine& m = TheMachine();
    EXPECT_EQ(m.videoMode, kModeGraphicsWindow);
    EXPECT_EQ(m.logicalWidth, 640);
    EXPECT_EQ(m.logicalHeight, 350);
    EXPECT_EQ(m.displayStartX, 0);
    EXPECT_EQ(m.displayStartY, 40);
    EXPECT_FALSE(m.blanked);
    int pageDiffs = 0, offPage = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) {
            if (x < 320) pageDiffs += m.vram[y][x] != before[y * 640 + x];
            else offPage += m.vram[y][x] != 0;
        }
    EXPECT_EQ(pageDiffs, 0);
    EXPECT_EQ(offPage, 0);
    EXPECT_EQ(undoImage.bytes, undoBefore);
}

// When the backup file can not be written (here a folder stands in its way) the error
// stays silent as code 8 and the undo image is kept in memory, so nothing is lost.
TEST_F(HelpTest, AnUnwritableBackupKeepsTheUndoImageInMemory) {
    ASSERT_EQ(mkdir((dir + "/Bakup.PIC").c_str(), 0755), 0);
    RunHelp("a");
    EXPECT_EQ(ed.errorCode, 8);
    EXPECT_EQ(undoImage.bytes, undoBefore);
    RunHelp("a<Esc><Esc>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(ed.errorCode, 8);
    EXPECT_EQ(undoImage.bytes, undoBefore);
    int diffs = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) diffs += TheMachine().vram[y][x] != before[y * 640 + x];
    EXPECT_EQ(diffs, 0);
}

// A backup file taken away while the viewer runs can not be read back; the picture
// still comes back whole, and the silent code 8 says what happened.
void RemoveTheBackupWhileTheImageIsOut() {
    if (undoImage.bytes.size() < 100) std::remove("Bakup.PIC");
}

TEST_F(HelpTest, ABackupTakenAwayMeanwhileStillGivesThePictureBack) {
    RunHelp("a<Esc><Esc>", RemoveTheBackupWhileTheImageIsOut);
    SetTestDrawingWatch(nullptr);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(HasFile("Bakup.PIC"));
    EXPECT_EQ(ed.errorCode, 8);
    EXPECT_EQ(undoImage.bytes, undoBefore);
    int diffs = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 320; x++) diffs += TheMachine().vram[y][x] != before[y * 640 + x];
    EXPECT_EQ(diffs, 0);
}

// The whole program (Esc first ends the title): H, h and ? open the menu; after the
// help the page and U are as they would be without it.
TEST(HelpProgram, KeysOpenTheMenu) {
    for (const char* key : {"H", "h", "?"}) {
        HeadlessRun run = RunHeadless(std::string("<Esc>") + key, {{"PXM3.CFG", DefaultConfigText()}});
        EXPECT_NE(run.text.find("Help Menyew"), std::string::npos) << key;
        EXPECT_EQ(run.StateNumber("videoMode"), 3) << key;
    }
}

TEST(HelpProgram, ThePictureAndUndoComeBackAfterTheHelp) {
    const std::map<std::string, std::string> cfg = {{"PXM3.CFG", DefaultConfigText()}};
    const std::string drawing = "<Esc><Right*30><Down*20>]]+<Left*9>";
    HeadlessRun helped = RunHeadless(drawing + "Hs<PgDn><Esc>z<End><Esc><Esc><Up*5>U", cfg);
    HeadlessRun plain = RunHeadless(drawing + "1<Up*5>U", cfg);
    EXPECT_EQ(helped.screen, plain.screen);
    EXPECT_EQ(helped.StateNumber("videoMode"), 13);
    EXPECT_EQ(helped.StateNumber("viewTop"), 30);
    EXPECT_EQ(helped.StateNumber("displayStartY"), 30);
    EXPECT_TRUE(helped.HasFile("Bakup.PIC"));
}

// H takes an undo snapshot like every command: the cursor's painting before it can not
// be taken back by U afterwards, and the help's own section says so.
TEST(HelpProgram, AfterTheHelpUCanNotTakeBackWhatCameBefore) {
    const std::map<std::string, std::string> cfg = {{"PXM3.CFG", DefaultConfigText()}};
    const std::string painted = "<Esc><Right*10>";   // black from (159, 100) on
    HeadlessRun undone = RunHeadless(painted + "U", cfg);
    HeadlessRun helped = RunHeadless(painted + "H<Esc>U", cfg);
    for (int x = 159; x <= 165; x++) {
        EXPECT_EQ(undone.Pixel(x, 100), 15) << x << ": U alone takes the painting back";
        EXPECT_EQ(helped.Pixel(x, 100), 0) << x << ": after the help U does not";
    }
    std::vector<std::string> text = HelpTextLines();
    ASSERT_EQ(text.size(), 424u);
    std::string summary;
    for (int n = kHeaders[7].line + 1; n < kHeaders[8].line - 1 && !text[n].empty(); n++)
        summary += text[n] + " ";
    EXPECT_EQ(summary.find("U still works"), std::string::npos) << summary;
    EXPECT_NE(summary.find("own undo snapshot, so U can't undo"), std::string::npos) << summary;
}

TEST(HelpProgram, TheViewerShowsTheSectionOfTheKey) {
    HeadlessRun run = RunHeadless("<Esc>Hs", {{"PXM3.CFG", DefaultConfigText()}});
    std::string header = kHeaders[18].text;
    EXPECT_NE(run.text.find("\n" + header), std::string::npos) << run.text;
}

}  // namespace
