// What the drawing tools share: the key-repeat acceleration of the adjustable shapes
// and the menu text of the tools' own menus.
#include "tools/tool_support.h"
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

