// The item chooser: a ringed marker that Up and Down move over the caller's items.
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/keys.h"

static void Marker(int x, int y, bool erase) {
    int back = ed.menuBackColor;
    DrawEllipse(x, y, 4, erase ? back : 4);
    DrawEllipse(x, y, 3, erase ? back : 15);
    DrawEllipse(x, y, 2, erase ? back : 0);
}

int ChooseItem(int n, int x, int y) {
    int k = 0;
    int top = y + ed.viewTop;
    bool done = false;
    Marker(x, top, false);
    while (!done) {
        Marker(x, top + 8 * k, false);
        std::string key = WaitForKey();
        Marker(x, top + 8 * k, true);
        if (key == kKeyUp) k = k == 0 ? n - 1 : k - 1;
        else if (key == kKeyDown) k = k == n - 1 ? 0 : k + 1;
        else if (key == kKeyEsc) k = 99, done = true;   // Esc counts as Enter
        else done = key == kKeyEnter;
    }
    return k + 1;
}
