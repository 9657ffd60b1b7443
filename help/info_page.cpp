// The page frame of the troubleshooting and history pages and their built-in prose.
#include "help/info_page.h"
#include "dialogs/dialogs.h"
#include "platform/services.h"
#include "platform/textscreen.h"

void InfoPageFrame() {
    const std::string blocks(80, '\xDB');
    SetTextPages(0, 4);
    TextColor(15, 0);
    ClearTextPage();
    // The top row of blocks is printed without a Locate, so it counts on the cleared page leaving
    // the cursor at row 1, column 1.
    PrintText(blocks, true);
    Locate(25, 1);
    PrintText(blocks, false);   // no line end: the page must not scroll
}

void WriteInfoRows(int row, const std::vector<std::string>& lines) {
    Locate(row, 1);
    for (const std::string& line : lines) PrintText(line, true);
}

void WriteInfoAt(int row, int col, const std::string& text) {
    Locate(row, col);
    PrintText(text, false);
}

void ShowInfoPage() {
    SetTextPages(0, 0);
    // Keys typed before this page came up are dropped first; otherwise one of them would turn the
    // page before it is read.
    FlushKeyboard();
    WaitForKey();
}

std::vector<std::string> InfoLines(const std::string& name) {
    std::vector<std::string> lines;
    std::string line;
    // A blank line in the text stays as an empty string: "a\r\n\nb" gives "a", "" and "b".
    for (const char* c = InfoText(name); *c; c++) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (*c != '\r') {
            line += *c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
