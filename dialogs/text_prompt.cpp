// The text prompt: a position that overwrites or appends, Home/End, Backspace that
// always takes the last character, Esc that clears; no caret, no insert mode.
#include <string>
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/keys.h"

// Draws a framed field once, then repaints label and text before each key until Enter returns the
// text, which may be empty. The position p decides whether a character replaces or appends, and
// the editing keys keep it between 0 and the text's length.
std::string TextPrompt(int limit, const std::string& label, int x, int y, int fg, int bg) {
    int top = y + ed.viewTop, back = ed.menuBackColor;
    int right = x + 30 + 8 * (limit + static_cast<int>(label.size()));
    FillBox(x, top, right, top + 13, bg);
    BevelFrame(back + 8, 0, x, top, right, top + 14);
    BevelFrame(back + 8, 0, x + 1, top + 1, right - 1, top + 13);
    MenuTextIn(label, x + 10, top + 4, fg, bg, 8);
    std::string text, key;
    int p = 0;
    do {
        MenuTextIn(label + text + " ", x + 10, top + 4, fg, bg, 8);
        key = WaitForKey();
        if (key == kKeyHome) {
            p = 0;
        } else if (key == kKeyEnd) {
            p = static_cast<int>(text.size());
        } else if (key == kKeyBackspace) {
            // At position 0 nothing is removed. Typing abc, Home, X gives Xbc with p 1; Backspace
            // then leaves Xb with p 0.
            if (--p < 0) p = 0;
            else if (!text.empty()) text.pop_back();
        } else if (key == kKeyEsc) {
            p = 0;
            text.clear();
            MenuTextIn(label + std::string(23, ' '), x + 10, top + 4, fg, bg, 8);
        } else if (key.size() == 1 && key[0] >= ' ' && key[0] <= '}') {
            if (p < static_cast<int>(text.size())) text[p] = key[0];
            else text += key;
            // Holding p at limit lets the text reach limit + 1 characters; further typing there
            // replaces the last one.
            if (++p > limit) p = limit;
        }
    } while (key != kKeyEnter);
    return text;
}
