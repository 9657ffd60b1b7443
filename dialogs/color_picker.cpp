// The colour picker: a 4 x 4 grid of swatches composed off the page, copied into the
// window, chosen with the arrows or a digit and Enter.
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/keys.h"

// The picker composed in the hidden columns at (320,0)-(384,64).
static void ComposePicker() {
    int light = ed.menuBackColor + 8;
    BevelFrame(light, 0, 320, 0, 384, 64);
    BevelFrame(light, 0, 321, 1, 383, 63);
    FillBox(322, 2, 382, 62, ed.menuBackColor);
    for (int c = 1; c <= 4; c++) {
        for (int r = 1; r <= 4; r++) {
            BevelFrame(light, 0, 15 * c + 309, 15 * r - 11, 15 * c + 320, 15 * r - 1);
            BevelFrame(light, 0, 15 * c + 308, 15 * r - 12, 15 * c + 321, 15 * r);
            FillUntilOther(kReplace, 4 * r + c - 5, 15 * c + 310, 15 * r - 10);
        }
    }
}

// The two frames of swatch k, raised or sunken.
static void SwatchFrames(int k, int x, int top, int light, int dark) {
    int fx = x + 3 + 15 * (k % 4), fy = top + 4 + 15 * (k / 4);
    BevelFrame(light, dark, fx, fy, fx + 13, fy + 12);
    BevelFrame(light, dark, fx + 1, fy + 1, fx + 12, fy + 11);
}

static int MoveChoice(int k, const std::string& key) {
    if (key == kKeyUp) return k < 4 ? k + 12 : k - 4;
    if (key == kKeyDown) return k > 11 ? k - 12 : k + 4;
    if (key == kKeyLeft) return k % 4 == 0 ? k + 3 : k - 1;
    if (key == kKeyRight) return k % 4 == 3 ? k - 3 : k + 1;
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
    return k;
}

int ColorPicker(int colour, int x, int y) {
    int top = y + ed.viewTop, light = ed.menuBackColor + 8;
    ComposePicker();
    CaptureImage(320, 0, 384, 64, pickerImage, 0);
    PutImage(x, top + 1, pickerImage, 0, kPutCopy);
    int k = colour;
    SwatchFrames(k, x, top, 8, 15);
    std::string key;
    do {
        SwatchFrames(k, x, top, 0, light);
        key = WaitForKey();
        SwatchFrames(k, x, top, light, 0);
        k = MoveChoice(k, key);
    } while (key != kKeyEnter);
    return k;
}
