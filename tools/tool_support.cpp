// What the drawing tools share: the key-repeat acceleration of the adjustable shapes
// and the menu text of the tools' own menus.
#include "tools/tool_support.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

void CountKeyRepeat(KeyRepeat& repeat, const std::string& key)
{
    if (key != repeat.previousKey) {
        repeat.previousKey = key;
        repeat.count = 0;
        repeat.step = 1;
        return;
    }
    repeat.count++;
    if (repeat.count > 100) repeat.count = 26;
    if (repeat.count >= 26) repeat.step = 15;
    else if (repeat.count >= 15) repeat.step = 5;
    else repeat.step = 1;
}


void SubMenu(const char* const items[], int n, int right)
{
    int t = ed.viewTop, h = ed.menuLineHeight, back = ed.menuBackColor;
    FillBox(20, t + 20, right, t + 34 + n * h, back);
    BevelFrame(back + 8, 0, 20, t + 20, right, t + 35 + n * h);
    BevelFrame(back + 8, 0, 21, t + 21, right - 1, t + 34 + n * h);
    for (int k = 0; k < n; k++) MenuText(items[k], 35, t + 30 + k * h);
}
