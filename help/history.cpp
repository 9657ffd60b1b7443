// The I command: two pages on how the program came to be, then back to the drawing.
// The history itself is built in from assets/text/info/history.txt.
#include <algorithm>
#include <string>
#include <vector>
#include "core/commands.h"
#include "help/info_page.h"
#include "platform/textscreen.h"

namespace {

constexpr size_t kHistoryWidth = 76;   // every line blank-padded to this
constexpr int kFirstPageLines = 18;
const char* const kPrompt = "       Press a key to continyew  ";

std::string Padded(std::string line) {
    line.resize(kHistoryWidth, ' ');
    return line;
}

}  // namespace

void HistoryPages() {
    std::vector<std::string> history = InfoLines("history");
    for (std::string& line : history) line = Padded(line);
    auto middle = history.begin() + std::min<long>(kFirstPageLines, long(history.size()));

    EnterTextScreen(0, 4);
    InfoPageFrame();
    std::vector<std::string> first = {Padded("  Tha History uv Tha Vexom Pixmonger"), ""};
    first.insert(first.end(), history.begin(), middle);
    WriteInfoRows(3, first);
    WriteInfoAt(24, 1, kPrompt);
    ShowInfoPage();

    InfoPageFrame();
    WriteInfoRows(3, std::vector<std::string>(middle, history.end()));
    WriteInfoAt(24, 1, kPrompt);
    ShowInfoPage();
    ReturnToGraphics(true);
}
