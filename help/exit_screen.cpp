// The program's last screen: a framed request for a letter and the credits, left on
// the 80-column text screen for the command prompt that follows.
#include <string>
#include <vector>
#include "core/commands.h"
#include "help/info_page.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "platform/textscreen.h"

namespace {

const std::string kCorner = "\xDA\xDA\xC4\xDA";   // the boxes' top left: "┌┌─┌"
const std::string kEnd = "\xBF\xC4\xBF\xBF";      // and top right: "┐─┐┐"
const std::string kLeft = "\xB3\xB3 \xB3 ";       // "││ │ "
const std::string kRight = " \xB3 \xB3\xB3";      // " │ ││"

std::string Fit(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// A box of the given text width, its top line and one line for each text, no bottom.
void WriteBox(const std::string& indent, size_t width, const std::vector<std::string>& texts) {
    PrintText(indent + kCorner + std::string(width + 2, '\xC4') + kEnd, true);
    for (const std::string& text : texts) PrintText(indent + kLeft + Fit(text, width) + kRight, true);
}

}  // namespace

void ExitScreen() {
    EnterTextScreen();
    SetVideoMode(2);
    CloseAllFiles();
    TextColor(12, 0);
    std::vector<std::string> letter = {
        "If you enjoy Tha Vexom Pixmonger v3.0, Please consider sending a"};
    for (const std::string& line : InfoLines("exit_donation")) letter.push_back(line);
    WriteBox(" ", 64, letter);
    PrintText("", true);
    std::vector<std::string> credits = {"This program wud not hav been possibul without"};
    for (const std::string& line : InfoLines("exit_credits")) credits.push_back(line);
    WriteBox("       ", 46, credits);
    PrintText("", true);
    TextColor(15, 0);
}
