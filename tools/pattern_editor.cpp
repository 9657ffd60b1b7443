// The pattern editor of the fill manager: an 8-column grid of 1 to 16 rows painted
// cell by cell, which becomes the tile of the patterned fill.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "tools/tool_support.h"

namespace {

struct PatternCursor {
    int column = 1;    // 1-8
    int row = 1;       // 1-rows
    int rows = 8;      // rows in use this run
    int colour = 0;    // colour that Enter and the space bar paint
};

// Cell (c, r) of the panel as composed off the page, from (320, 0).
void ComposedCell(int c, int r, int& x1, int& y1, int& x2, int& y2)
{
    x1 = 9 * c + 315; y1 = 9 * r - 4; x2 = 9 * c + 321; y2 = 9 * r + 2;
}

// Cell (c, r) of the panel as shown on the page.
void ShownCell(int c, int r, int& x1, int& y1, int& x2, int& y2)
{
    int t = ed.viewTop;
    x1 = 9 * c + 15; y1 = t + 9 * r + 16; x2 = 9 * c + 21; y2 = t + 9 * r + 22;
}

void ShowPanel(int rows)
{
    int light = ed.menuBackColor + 8, bottom = 9 * rows + 6;
    FillBox(322, 1, 398, bottom, ed.menuBackColor);
    BevelFrame(light, 0, 320, 0, 398, bottom);
    BevelFrame(light, 0, 321, 1, 397, bottom - 1);
    int x1, y1, x2, y2;
    for (int c = 1; c <= 8; c++) {
        for (int r = 1; r <= rows; r++) {
            ComposedCell(c, r, x1, y1, x2, y2);
            FillBox(x1, y1, x2, y2, patternGrid[c][r]);
            BevelFrame(0, light, x1, y1, x2, y2);
        }
    }
    CaptureImage(320, 0, 398, bottom, workImage, 0);
    PutImage(20, ed.viewTop + 20, workImage, 0, kPutCopy);
}

void FrameCell(const PatternCursor& p, bool raised)
{
    int light = ed.menuBackColor + 8, x1, y1, x2, y2;
    ShownCell(p.column, p.row, x1, y1, x2, y2);
    if (raised) BevelFrame(light, 0, x1, y1, x2, y2);
    else BevelFrame(0, light, x1, y1, x2, y2);
}

void PaintCell(const PatternCursor& p)
{
    int x1, y1, x2, y2;
    ShownCell(p.column, p.row, x1, y1, x2, y2);
    FillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, p.colour);
    patternGrid[p.column][p.row] = static_cast<int16_t>(p.colour);
}

void MoveCell(PatternCursor& p, int dc, int dr)
{
    p.column += dc;
    p.row += dr;
    if (p.column < 1) p.column = 8;
    if (p.row < 1) p.row = p.rows;
    if (p.column > 8) p.column = 1;
    if (p.row > p.rows) p.row = 1;
}

// Returns false when the key ends the editor; finish tells whether to keep the tile.
bool EditKey(PatternCursor& p, const std::string& key, bool& finish)
{
    if (key == kKeyUp) MoveCell(p, 0, -1);
    else if (key == kKeyDown) MoveCell(p, 0, 1);
    else if (key == kKeyLeft) MoveCell(p, -1, 0);
    else if (key == kKeyRight) MoveCell(p, 1, 0);
    else if (key == kKeyHome) MoveCell(p, -1, -1);
    else if (key == kKeyPgUp) MoveCell(p, 1, -1);
    else if (key == kKeyEnd) MoveCell(p, -1, 1);
    else if (key == kKeyPgDn) MoveCell(p, 1, 1);
    else if (key == kKeyEnter || key == kKeySpace) PaintCell(p);
    else if (key == "C" || key == "c") p.colour = ColorPicker(p.colour, 230, 30);
    else if (key == kKeyEsc || key == "F" || key == "f") { finish = true; return false; }
    else if (key == "A" || key == "a") { finish = false; return false; }
    return true;
}

}  // namespace

// One tile row is four bytes, the planes 1, 2, 4, 8; bit 7 is column 1.
std::string BuildFillPattern(int rows)
{
    std::string tile;
    for (int r = 1; r <= rows; r++) {
        for (int bit = 1; bit <= 8; bit <<= 1) {
            int byte = 0;
            for (int c = 1; c <= 8; c++)
                if (patternGrid[c][r] & bit) byte |= 1 << (8 - c);
            tile += static_cast<char>(byte);
        }
    }
    return tile;
}

void PatternEditor()
{
    ArmTrap(2);
    bool resized = Trapped(ResizeBuffer(workImage, 0, 1000));
    DisarmTrap();
    if (!resized) {
        ShowError(2);
        return;
    }
    PatternCursor p;
    p.rows = NumberPrompt("Number of Rows:", 1, 16, 20, 170, 8);
    ShowPanel(p.rows);
    bool finish = false;
    for (;;) {
        FrameCell(p, true);
        std::string key = WaitForKey();
        FrameCell(p, false);
        if (!EditKey(p, key, finish)) break;
    }
    if (finish) ed.fillPattern = BuildFillPattern(p.rows);
    RestorePage();
}
