// The ANSI writer on its own: colour codes, the escape rules of both converters on
// hand-worked cells, and the signature tag line byte for byte.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "ansi/ansi_writer.h"
#include "core/commands.h"

namespace {

const std::string E = "\x1b[";

std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += char(c);
    return s;
}

// One text line of cells (top, bottom) from the state after ESC [0m.
std::string Line(const std::vector<std::pair<int, int>>& cells, bool small) {
    AnsiLineState line;
    std::string out;
    for (auto [top, bottom] : cells) out += AnsiCell(line, top, bottom, small);
    return out;
}

TEST(AnsiColorCode, DarkAndBrightShareTheirHueAndAnythingElseIsZero) {
    const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 30, 34, 32, 36, 31, 35, 33, 37};
    for (int c = 0; c < 16; c++) EXPECT_EQ(AnsiColorCode(c), expected[c]) << c;
    for (int c : {-1, 16, 255, -32768}) EXPECT_EQ(AnsiColorCode(c), 0) << c;
}

TEST(AnsiCell, TheWorkedExampleInBothVariants) {
    std::vector<std::pair<int, int>> cells = {{12, 1}, {15, 15}, {7, 15}};
    EXPECT_EQ(Line(cells, false), E + "1;31;44m" + Bytes({223}) + E + "37;47m" + Bytes({219}) +
                                      E + "47m" + Bytes({220}));
    EXPECT_EQ(Line(cells, true),
              E + "1;31;44m" + Bytes({223}) + E + "37;47m" + Bytes({219}) + Bytes({220}));
}

struct CellCase {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    std::string fast, small;
};

TEST(AnsiCell, EscapeRulesOfTheTwoVariants) {
    const std::string up = Bytes({223}), down = Bytes({220}), full = Bytes({219});
    std::vector<CellCase> cases = {
        // A blank shows the background, so grey on grey needs the grey background.
        {"grey on grey at the line start", {{7, 7}}, E + "47m ", E + "47m "},
        {"black cell at the start: only the background", {{0, 0}}, E + "30m ", E + "30m "},
        {"dark pair: no bold", {{2, 5}}, E + "35;42m" + down, E + "35;42m" + down},
        {"bright over bright: the small one darkens the background",
         {{9, 12}}, E + "1;31;44m" + down, E + "1;31;44m" + down},
        {"bright and dark background of one hue: the small writes nothing",
         {{9, 12}, {1, 12}}, E + "1;31;44m" + down + E + "44m" + down,
         E + "1;31;44m" + down + down},
        {"bold off again: reset, then both colours",
         {{12, 1}, {4, 1}}, E + "1;31;44m" + up + E + "0;31;44m" + up,
         E + "1;31;44m" + up + E + "0;31;44m" + up},
        {"reset to grey on black: the small leaves both out",
         {{12, 1}, {7, 0}}, E + "1;31;44m" + up + E + "0;37;40m" + up,
         E + "1;31;44m" + up + E + "0m" + up},
        {"the same hue made bright: the small writes only the 1",
         {{4, 0}, {12, 0}}, E + "31m" + up + E + "1;31;40m" + up,
         E + "31m" + up + E + "1m" + up},
        {"bright on its own: full block, no blank",
         {{14, 14}}, E + "1;33;43m" + full, E + "1;33;43m" + full},
        {"nothing below the screen: background code 10, upper half",
         {{5, -1}}, E + "35;10m" + up, E + "35;10m" + up},
        {"bright top over nothing", {{13, -1}}, E + "1;35;10m" + up, E + "1;35;10m" + up},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(Line(c.cells, false), c.fast) << "fast: " << c.what;
        EXPECT_EQ(Line(c.cells, true), c.small) << "small: " << c.what;
    }
}

TEST(AnsiCell, TheUpperHalfShowsTheLargerColourWhereverItIs) {
    // Every pair: the block character says which half holds the larger colour.
    for (int small = 0; small < 2; small++)
        for (int top = 0; top < 16; top++)
            for (int bottom = 0; bottom < 16; bottom++) {
                AnsiLineState line;
                std::string cell = AnsiCell(line, top, bottom, small);
                unsigned char c = cell.back();
                unsigned char expected = top == bottom ? (top < 8 ? ' ' : 219)
                                                       : (top > bottom ? 223 : 220);
                EXPECT_EQ(c, expected) << top << "/" << bottom;
                EXPECT_EQ(line.lastFg, std::max(top, bottom));
                EXPECT_EQ(line.bold, std::max(top, bottom) > 7);
                if (small) {
                    EXPECT_LT(line.lastBg, 8);
                }
            }
}

TEST(AnsiTagLine, PinnedByteForByte) {
    const std::string text = "\xba Maid wif Vexom Pixmonger Vershun 3.0 \xba";
    ASSERT_EQ(std::string(kAnsiTagText), text);
    ASSERT_EQ(text.size(), 40u);
    const std::string red = E + "1;31;41m", yellow = E + "33m", back = E + "31m";
    const std::string end = E + "0m\r\n";
    // W = 41: no left fill, one on the right at column 40 (even: lower half).
    EXPECT_EQ(AnsiTagLine(41), red + yellow + text + back + Bytes({220}) + end);
    // W = 45: two left, three right, the alternation running on across the text.
    EXPECT_EQ(AnsiTagLine(45), red + Bytes({220, 223}) + yellow + text + back +
                                   Bytes({220, 223, 220}) + end);
    // W = 79: 19 and 20, so the right fill starts at column 59 (odd: upper half).
    std::string wide = AnsiTagLine(79);
    std::string right = wide.substr(wide.find(back) + back.size());
    EXPECT_EQ(right.substr(0, 2), Bytes({223, 220}));
    EXPECT_EQ(right.size(), 20u + end.size());
}

}  // namespace
