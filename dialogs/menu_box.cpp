// Bevelled frames, the menu box of menuLines and text in the menu colours.
#include <algorithm>
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

// Draws the menu boxes straight onto the page: a fill, two nested bevel frames, then text in the
// 8-pixel font. SetMenuLines must fill the shared menuLines before MenuBox measures and draws the
// first n of them, while ItemMenu takes its texts directly. Both boxes add viewTop to turn window
// lines into page lines; the frame and text routines take page coordinates as they are.
void BevelFrame(int light, int dark, int x1, int y1, int x2, int y2) {
    DrawLineOp(kReplace, light, x1, y1, x2, y1);
    DrawLineOp(kReplace, light, x1, y1, x1, y2);
    DrawLineOp(kReplace, dark, x2, y1, x2, y2);
    DrawLineOp(kReplace, dark, x1, y2, x2, y2);
}

void MenuTextIn(const std::string& text, int x, int y, int fg, int bg, int advance) {
    int oldFont = SelectedFontHeight();
    if (oldFont != 8) SelectFont(8);
    DrawText(kReplace, text, x, y, fg, bg, advance);
    if (oldFont != 8) SelectFont(oldFont);
}

void MenuText(const std::string& text, int x, int y, int advance) {
    MenuTextIn(text, x, y, ed.menuTextColor, ed.menuBackColor, advance);
}

// The right edges come from the caller and are not measured, so longer items need larger values.
void ItemMenu(const char* const items[], int n, int fillRight, int frameRight) {
    int t = ed.viewTop, h = ed.menuLineHeight, back = ed.menuBackColor;
    FillBox(12, t + 12, fillRight, t + n * h + 20, back);
    BevelFrame(back + 8, 0, 10, t + 10, frameRight, t + n * h + 20);
    BevelFrame(back + 8, 0, 11, t + 11, frameRight - 1, t + n * h + 19);
    for (int i = 0; i < n; i++) MenuText(items[i], 26, t + 15 + i * h, 9);
}

void SetMenuLines(std::initializer_list<std::string> lines) {
    int i = 1;
    for (const std::string& line : lines) {
        // Slots past the texts given keep what an earlier call left, so MenuBox's n must not
        // exceed the number set.
        if (i > 10) break;
        std::string fixed = line.substr(0, 30);
        fixed.resize(30, ' ');
        menuLines[i++] = fixed;
    }
}

static std::string TrimRight(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

void MenuBox(int n, int x, int y) {
    int top = y + ed.viewTop, h = ed.menuLineHeight, back = ed.menuBackColor;
    int w = 0;
    // The padding is trimmed first, or each box would be 30 characters wide; a longest line of 24
    // at x 20 gives edges at 14 and 218.
    for (int i = 1; i <= n; i++) w = std::max(w, static_cast<int>(TrimRight(menuLines[i]).size()));
    FillBox(x - 6, top - 6, x + 8 * w + 6, top + h * n + 5, back);
    BevelFrame(back + 8, 0, x - 6, top - 6, x + 8 * w + 6, top + h * n + 5);
    BevelFrame(back + 8, 0, x - 5, top - 5, x + 8 * w + 5, top + h * n + 4);
    for (int i = 1; i <= n; i++) MenuText(TrimRight(menuLines[i]), x, top + h * (i - 1));
}
