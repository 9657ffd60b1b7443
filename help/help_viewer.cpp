// The help viewer: a 15-line window on the help text, drawn on one hidden text page
// while the other is shown; letters jump to their sections, the cursor keys scroll.
#include <cctype>
#include <string>
#include <utility>
#include <vector>
#include "core/commands.h"
#include "dialogs/dialogs.h"
#include "help/help_text.h"
#include "platform/textscreen.h"

namespace {

constexpr int kLineWidth = 78;      // characters of a table line
constexpr int kWindowRows = 15;     // table entries top + 1 to top + 15 are shown

// The table position of each letter's section header, A to Z.
const int kSectionTop[26] = {5,   33,  58,  83,  90,  95,  125, 153, 174, 180, 192, 199, 221,
                             259, 270, 279, 287, 293, 316, 345, 366, 375, 381, 389, 393, 397};
constexpr int kExtraKeysTop = 410;  // "+": the F1 section

// Text line n at entry n + 1, every entry blank-padded to 78 characters; entries 0 and
// 1 and the 16 after the text stay blank, so the last window can show one blank row.
std::vector<std::string> LoadTable(const std::vector<std::string>& text) {
    std::vector<std::string> table(text.size() + 18, std::string(kLineWidth, ' '));
    for (std::size_t n = 1; n <= text.size(); n++) {
        table[n + 1] = text[n - 1].substr(0, kLineWidth);
        table[n + 1].resize(kLineWidth, ' ');
    }
    return table;
}

// The window position after a key; lastTop is where End leads (line count - 13).
int NewTop(const std::string& key, int top, int lastTop) {
    if (key.size() == 1) {
        unsigned char c = static_cast<unsigned char>(key[0]);
        if (std::isalpha(c)) return kSectionTop[std::toupper(c) - 'A'];
        if (c == '+') return kExtraKeysTop;
        return top;
    }
    if (key.size() != 2 || key[0] != '\0') return top;
    switch (key[1]) {
    case 'H': return top > 1 ? top - 1 : top;                          // Up
    case 'P': return top < lastTop ? top + 1 : top;                    // Down
    case 'I': return top > kWindowRows ? top - kWindowRows : top;      // PgUp
    case 'Q': return top < lastTop - 13 ? top + kWindowRows : top;     // PgDn
    case 'G': return 1;                                                // Home
    case 'O': return lastTop;                                          // End
    }
    return top;
}

// Pages 1 and 2 get their rules above and below the window, page 0 staying shown.
void PrepareViewerPage(int page) {
    SetTextPages(page, 0);
    ClearTextPage();
    TextColor(4, 0);
    const std::pair<int, unsigned char> rules[] = {{2, 196}, {3, 223}, {19, 220}, {20, 196}};
    for (auto [row, ch] : rules) {
        Locate(row, 1);
        PrintText(std::string(kLineWidth, static_cast<char>(ch)), false);
    }
}

}  // namespace

void HelpViewer(const std::string& firstKey) {
    std::vector<std::string> text = HelpTextLines();
    std::vector<std::string> table = LoadTable(text);
    int lastTop = static_cast<int>(text.size()) - 13;
    int top = 0;
    PrepareViewerPage(1);
    PrepareViewerPage(2);
    SetTextPages(1, 0);
    TextColor(15, 4);
    int drawn = 1, shown = 2;
    std::string key = firstKey;
    for (bool first = true;; first = false) {
        if (!first) key = WaitForKey();
        top = NewTop(key, top, lastTop);
        for (int g = 1; g <= kWindowRows; g++) {
            Locate(3 + g, 1);
            PrintText(table[top + g], true);
        }
        std::swap(drawn, shown);
        SetTextPages(drawn, shown);
        TextColor(15, 4);
        if (key == "\x1b") break;
    }
}
