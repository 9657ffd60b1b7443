// Fill manager (F): the fill colour, the border colour, the filling rule and the way
// into the pattern editor.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "tools/tool_support.h"

namespace {

// A colour item shows its colour on the menu colour, or on white (red on a white
// menu) when the two are the same.
int ItemBackground(int colour)
{
    if (ed.menuBackColor != colour) return ed.menuBackColor;
    return ed.menuBackColor == 15 ? 4 : 15;
}

// The box of the main menu and the rules menu, `lines` items high.
void MenuFrame(int fillRight, int frameRight, int lines)
{
    int t = ed.viewTop, bottom = t + 24 + lines * ed.menuLineHeight;
    int light = ed.menuBackColor + 8;
    FillBox(10, t + 10, fillRight, bottom, ed.menuBackColor);
    BevelFrame(light, 0, 10, t + 10, frameRight, bottom);
    BevelFrame(light, 0, 11, t + 11, frameRight - 1, bottom - 1);
}

void ItemText(const char* text, int k, int fg, int bg)
{
    MenuTextIn(text, 25, ed.viewTop + 20 + k * ed.menuLineHeight, fg, bg, 8);
}

int MainMenu()
{
    MenuFrame(200, 200, 4);
    ItemText("Select Fill Color   ", 0, ed.fillColor, ItemBackground(ed.fillColor));
    ItemText("Select Boarder Color", 1, ed.borderColor, ItemBackground(ed.borderColor));
    ItemText("Select Filling Rewlz", 2, ed.menuTextColor, ed.menuBackColor);
    ItemText("Make a Fill Pattern ", 3, ed.menuTextColor, ed.menuBackColor);
    return ChooseItem(4, 19, 22);
}

int PickColour(const char* title, int colour)
{
    SetMenuLines({title});
    MenuBox(1, 50, 140);
    return ColorPicker(colour, 40, 40);
}

void RulesMenu()
{
    MenuFrame(314, 316, 3);
    ItemText("Stop at Boarder Color(Solid)", 0, ed.menuTextColor, ed.menuBackColor);
    ItemText("Stop at Boarder Color(Fill Pattern)", 1, ed.menuTextColor, ed.menuBackColor);
    ItemText("Stop at any other Color", 2, ed.menuTextColor, ed.menuBackColor);
    int rule = ChooseItem(3, 19, 22);
    if (rule >= 1 && rule <= 3) ed.fillRule = rule;
}

}  // namespace

void FillManager()
{
    int item = MainMenu();
    if (item == 1) ed.fillColor = PickColour("Select a Fill Color", ed.fillColor);
    else if (item == 2) ed.borderColor = PickColour("Select a Boarder Color", ed.borderColor);
    else if (item == 3) RulesMenu();
    else if (item == 4) PatternEditor();
    RestorePage();
}
