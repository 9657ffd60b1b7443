// The numeric prompt: digits only, Esc clears, Enter on nothing takes the default,
// and the value is clamped to the range, never refused.
#include <string>
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/keys.h"

// Shows the label with its range, redraws it with the digits typed after each key until Enter,
// then converts and clamps the result.
int NumberPrompt(const std::string& label, int min, int max, int x, int y, double deflt) {
    std::string text = label + "(" + std::to_string(min) + "-" + std::to_string(max) + "): ";
    // Only the digit count of max bounds the typing: with max 350, 999 can be entered and comes
    // back as 350.
    size_t limit = std::to_string(max).size();
    int top = y + ed.viewTop, back = ed.menuBackColor;
    int w = 8 * static_cast<int>(text.size()) + 31;
    FillBox(x - 6, top - 6, x + w + 6, top + 5, back);
    BevelFrame(back + 8, 0, x - 6, top - 7, x + w + 6, top + 6);
    BevelFrame(back + 8, 0, x - 5, top - 6, x + w + 5, top + 5);
    std::string entry, key;
    do {
        // The trailing space wipes the digit that a Backspace has just removed.
        MenuText(text + entry + " ", x, top - 4);
        key = WaitForKey();
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            if (entry.size() < limit) entry += key;
        } else if (key == kKeyBackspace) {
            if (!entry.empty()) entry.pop_back();
        } else if (key == kKeyEsc) {
            entry.clear();
            // Esc can drop several digits at once, so the full entry width is blanked.
            MenuText(text + std::string(limit, ' '), x, top - 4);
        }
    } while (key != kKeyEnter);
    // The default passes through the clamp below too.
    long value = entry.empty() ? RoundEven(deflt) : std::stol(entry);
    if (value < min) value = min;
    if (value > max) value = max;
    return static_cast<int>(value);
}
