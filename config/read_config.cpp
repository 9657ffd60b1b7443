// Reading PXM3.CFG into the editor state at start-up and by Kill Pikcher; a missing
// file is offered to be made with the factory values.
#include <algorithm>
#include <cmath>
#include <string>
#include "config/config_file.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "platform/textscreen.h"

namespace {

long Clamp(long v, long lo, long hi) { return std::max(lo, std::min(hi, v)); }
int16_t Flag(long v) { return v == 0 ? 0 : kOn; }

// Stores the value of setting i by the rule of its key.
void ApplySetting(int i, double value) {
    value = std::max(-1e9, std::min(1e9, value));   // no rule can overflow a field
    long v = RoundEven(value);
    switch (i) {
    case 0: ed.pageColor = Clamp(v, 0, 15); break;
    case 1: ed.cursorStyle = Clamp(v, 1, 3); break;
    case 2: ed.drawColor = Clamp(v, 0, 15); break;
    case 3: ed.menuTextColor = Clamp(v, 0, 15); break;
    case 4: ed.menuBackColor = v < 1 ? 4 : std::min(v, 15L); break;
    case 5: ed.statusBarOn = Flag(v); break;
    case 6: ed.tagOn = Flag(v); break;
    case 7: ed.pageRight = Clamp(v - 1, 2, 319); break;
    case 8: ed.pageBottom = Clamp(v - 1, 2, 349); break;
    }
}

// A line is known by its first two characters, case-sensitively.
void ReadSettingLine(const std::string& line) {
    if (line.size() < 2) return;
    for (int i = 0; i < 9; i++) {
        if (line.compare(0, 2, kConfigKeys[i].name, 2) == 0) {
            ApplySetting(i, ConfigValue(line));
            return;
        }
    }
}

// x of a line of 8-pixel letters centred in the 320-pixel window.
int Centred(const std::string& line) { return std::max(0, (320 - 8 * int(line.size())) / 2); }

// The question about the missing file, on the text screen or on the graphics page.
std::string AskToMakeFile(bool onGraphicsPage) {
    const char* line1 = "Your Config File PXM3.CFG was not found.";
    const char* line2 = "Would you like to make a new one? (Y/N)";
    if (onGraphicsPage) {
        // Rows 11 and 12 of 14-pixel text, each line whole in the window (the first
        // takes its full width).
        FillBox(0, 0, 639, 349, 0);
        SelectFont(14);
        DrawText(kReplace, line1, Centred(line1), 11 * 14, 15, 0, 8);
        DrawText(kReplace, line2, Centred(line2), 12 * 14, 15, 0, 8);
        SelectFont(8);
    } else {
        TextColor(7, 0);
        ClearTextPage();
        Locate(12, 5);
        PrintText(line1, false);
        Locate(13, 5);
        PrintText(line2, false);
    }
    return WaitForKey();
}

}  // namespace

void ReadConfig(bool onGraphicsPage) {
    // Only read here: a write-protected file is read like any other.
    bool opened = OpenFile(1, kConfigFileName, kInput);
    long length = opened ? FileLength(1) : 0;
    if (length > 0) {
        std::string line;
        while (ReadLine(1, line)) ReadSettingLine(line);
    } else {
        CloseFile(1);   // an empty file stays: the program did not make it
        std::string key = AskToMakeFile(onGraphicsPage);
        if (key == "y" || key == "Y") {
            int factory[9];
            for (int i = 0; i < 9; i++) factory[i] = kConfigKeys[i].factory;
            // A file that could not be made is reported: at the start by the title,
            // which shows a pending error box, and by Kill Pikcher on its new page.
            if (!WriteConfigFile(factory)) ed.errorCode = 1;
        }
    }
    CloseAllFiles();
    ed.cursorX = ed.pageRight / 2;
    ed.cursorY = std::min(ed.pageBottom / 2, 100);
}
