// The command dispatcher: one key, one command, in the order of the key table; also
// undo, the non-draw switch, the colour keys and the function keys F1 to F3.
#include <cctype>
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"

namespace {

void Undo() { PutImage(0, 0, undoImage, 0, kPutCopy); }

// n, N and Ins toggle non-draw mode; Enter only ends it.
void NonDrawSwitch(bool isEnter) {
    if (!isEnter && ed.nonDrawMode == 0) {
        ed.nonDrawMode = kOn;
        NonDrawLoop();
    } else {
        ed.nonDrawMode = 0;
    }
}

void StatusBarSwitch() {
    if (ed.statusBarOn != 0) {
        PutImage(0, ed.statusBarY, statusBarBackground, 1, kPutCopy);
        ed.statusBarOn = 0;
    } else {
        ed.statusBarOn = kOn;
        CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    }
}

// The extended keys of the table: Ins and F1 to F3.
bool ExtendedCommand(char scan) {
    switch (scan) {
    case 'R': NonDrawSwitch(false); return true;
    case ';': StatusBarSwitch(); return true;
    case '<':
        if (ed.foolSpeed > 5) ed.foolSpeed = RoundEven(ed.foolSpeed * 0.75);
        return true;
    case '=':
        if (ed.foolSpeed < 120) ed.foolSpeed = RoundEven(ed.foolSpeed * 1.25);
        return true;
    }
    return false;
}

void LetterCommand(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': AdjustableShapes(); break;
    case 'B': BufferManager(); break;
    case 'C': CursorManager(); break;
    case 'D': ToggleFool(); break;
    case 'E': TroubleshootingPages(); break;
    case 'F': FillManager(); break;
    case 'G': GenerateBackground(); break;
    case 'H': HelpMenu(); break;
    case 'I': HistoryPages(); break;
    case 'J': JumpFactors(); break;
    case 'K': KillPicture(); break;
    case 'L': LoadPicture(); break;
    case 'M': ModifyConfig(); break;
    case 'N': NonDrawSwitch(false); break;
    case 'O': ShellCommand(); break;
    case 'P': PaintFill(); break;
    case 'Q': Quit(); break;
    case 'R': RegularShapes(); break;
    case 'S': Selector(); break;
    case 'T': TextManager(); break;
    case 'U': Undo(); break;
    case 'V': ViewStatus(); break;
    case 'W': WriteText(); break;
    case 'X': NewXCoordinate(); break;
    case 'Y': NewYCoordinate(); break;
    case 'Z': ZoomIn(); break;
    }
}

}  // namespace

void DispatchCommand(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        ExtendedCommand(key[1]);
        return;
    }
    if (key.size() != 1) return;
    char c = key[0];
    if (std::isalpha(static_cast<unsigned char>(c))) LetterCommand(c);
    else if (c == '\r') NonDrawSwitch(true);
    else if (c == '*') PaintFill();
    else if (c == '?') HelpMenu();
    else if (c == '+') ed.drawColor = ed.drawColor == 15 ? 0 : ed.drawColor + 1;
    else if (c == '-') ed.drawColor = ed.drawColor == 0 ? 15 : ed.drawColor - 1;
}
