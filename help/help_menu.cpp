// The help menu (H, h, ?): every command key in its colour group on text page 0, drawn
// while page 4 is shown; a key opens the viewer with the undo image parked in the
// backup file, Esc goes back to the drawing.
#include <algorithm>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/textscreen.h"

namespace {

struct MenuRow {
    int row, column;
    const char* text;
    int colour;
};

// Colour groups: 2 loading and saving, 3 shapes, 5 the fool, 7 cursor position,
// 9 paint filling, 12 text, 14 help, 15 drawing, 10 all others.
const MenuRow kMenuRows[] = {
    {3, 15, "Tha Vexom Pixmonger <verzion 3.0> Help Menyew", 15},
    {5, 4, "A) Alterabul Shaypz", 3},
    {5, 49, "N) Non Draw Mode", 15},
    {6, 4, "B) Buffer Manager", 10},
    {6, 49, "O) Operating System", 10},
    {7, 4, "C) Cursor Manager", 15},
    {7, 49, "P) Paint Fill", 9},
    {8, 4, "D) Zeruziz Ivav", 5},
    {8, 49, "Q) Kwit", 10},
    {9, 4, "E) Error Troubleshooting", 14},
    {9, 49, "R) Regular Shaypz", 3},
    {10, 4, "F) Fill Manager", 9},
    {10, 49, "S) Selector (Save/Glyphate)", 2},
    {11, 4, "G) Generate Random Background", 3},
    {11, 49, "T) Text Manager", 12},
    {12, 4, "H) Help", 14},
    {12, 49, "U) Undo", 10},
    {13, 4, "I) Informayshun(History)", 14},
    {13, 49, "V) Vyew Status", 10},
    {14, 4, "J) Jump Factor", 7},
    {14, 49, "W) Rite", 12},
    {15, 4, "K) Kill Pikcher", 10},
    {15, 49, "X) X Coordinate", 7},
    {16, 4, "L) Load Pikcher", 2},
    {16, 49, "Y) Y Coordinate", 7},
    {17, 4, "M) Modify Config File", 10},
    {17, 49, "Z) Zoom In", 10},
    {19, 4, "+) Extra Keys", 15},
    {21, 4, "Press any key for help on that key'z funkshun", 15},
    {22, 4, "Press Esc to go back to yer drawing", 15},
};

const std::string kFullBlocks(80, '\xDB');

void DrawMenu() {
    EnterTextScreen(0, 4);
    TextColor(15, 0);
    ClearTextPage();
    Locate(1, 1);
    PrintText(kFullBlocks, true);
    for (const MenuRow& r : kMenuRows) {
        Locate(r.row, r.column);
        TextColor(r.colour, 0);
        PrintText(r.text, true);
    }
    Locate(25, 1);
    TextColor(15, 0);
    PrintText(kFullBlocks, false);   // no line end: the page must not scroll
}

// The viewer's table and the undo image never share the machine's memory: the image
// waits in the backup file meanwhile. If the file can not be written, the image stays
// in memory; if it can not be read back (taken away while the viewer ran), the copy the
// program keeps outside the machine's memory brings it back, so it is never lost.
void ViewWithUndoImageParked(const std::string& key) {
    bool parked = SaveBackup();
    std::vector<uint8_t> spare;
    if (parked) {
        spare = undoImage.bytes;
        ResizeBuffer(undoImage, 0, 0);
    }
    HelpViewer(key);
    if (!parked) return;
    ResizeBuffer(undoImage, 0, RoundEven(PlaneImageSize(15, 0, 0, 319, 349) / 4.0));
    if (!LoadBackup() && spare.size() <= undoImage.bytes.size())
        std::copy(spare.begin(), spare.end(), undoImage.bytes.begin());
}

}  // namespace

void HelpMenu() {
    std::string key;
    do {
        DrawMenu();
        SetTextPages(0, 0);
        key = WaitForKey();
        if (key != "\x1b") ViewWithUndoImageParked(key);
    } while (key != "\x1b");
    ReturnToGraphics(true);
}
