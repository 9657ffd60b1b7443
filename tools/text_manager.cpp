// Text manager (T): the colours, the font height, the gap between letters and the
// display mode of the text that W writes.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "tools/tool_support.h"

namespace {

// A colour item shows its colour on the menu colour, or on light grey (white on a
// grey menu) when the two are the same.
int ItemBackground(int colour)
{
    if (ed.menuBackColor != colour) return ed.menuBackColor;
    return ed.menuBackColor == 7 ? 15 : 7;
}

void ItemText(const char* text, int k, int fg, int bg)
{
    MenuTextIn(text, 26, ed.viewTop + 20 + k * ed.menuLineHeight, fg, bg, 8);
}

int MainMenu()
{
    int t = ed.viewTop, bottom = t + 24 + 5 * ed.menuLineHeight, back = ed.menuBackColor;
    FillBox(10, t + 10, 220, bottom, back);
    BevelFrame(back + 8, 0, 10, t + 10, 220, bottom);
    BevelFrame(back + 8, 0, 11, t + 11, 219, bottom - 1);
    ItemText("Select Text Color      ", 0, ed.textForeColor, ItemBackground(ed.textForeColor));
    ItemText("Select Background Color", 1, ed.textBackColor, ItemBackground(ed.textBackColor));
    ItemText("Select Text Hite       ", 2, ed.menuTextColor, back);
    ItemText("Spacing Between Letterz", 3, ed.menuTextColor, back);
    ItemText("Text Display Mode      ", 4, ed.menuTextColor, back);
    return ChooseItem(5, 19, 22);
}

int PickColour(const char* title, int colour)
{
    SetMenuLines({title});
    MenuBox(1, 50, 140);
    return ColorPicker(colour, 40, 40);
}

void HeightMenu()
{
    static const char* const items[3] = {"8 Pixels Tall", "14 Pixels Tall", "16 Pixels Tall"};
    static const int heights[3] = {8, 14, 16};
    SubMenu(items, 3, 176);
    int item = ChooseItem(3, 29, 32);
    RestorePage();
    if (item >= 1 && item <= 3) ed.textFontHeight = static_cast<int16_t>(heights[item - 1]);
}

void ModeMenu()
{
    static const char* const items[4] = {"OverRite   ", "Blend (AND)", "Blend (OR) ",
                                         "Blend (XOR)"};
    static const int modes[4] = {kReplace, kAnd, kOr, kXor};
    SubMenu(items, 4, 156);
    int item = ChooseItem(4, 29, 32);
    RestorePage();
    if (item >= 1 && item <= 4) ed.textDrawMode = static_cast<int16_t>(modes[item - 1]);
}

}  // namespace

void TextManager()
{
    switch (MainMenu()) {
    case 1:
        ed.textForeColor = static_cast<int16_t>(
            PickColour("Select a Text Foreground Color", ed.textForeColor));
        break;
    case 2:
        ed.textBackColor = static_cast<int16_t>(
            PickColour("Select a Text BackGround Color", ed.textBackColor));
        break;
    case 3: HeightMenu(); break;
    case 4:
        // The prompt offers a gap of 1, whatever the gap is now.
        ed.textLetterGap = static_cast<int16_t>(NumberPrompt("Gap Between Letterz", 0, 50, 50, 140, 1));
        break;
    case 5: ModeMenu(); break;
    }
    RestorePage();
}
