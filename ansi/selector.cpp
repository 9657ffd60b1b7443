// The S command: mark a region, then save it, copy it or convert it from a menu.
#include "ansi/selector.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

namespace {

void DrawSelectorMenu() {
    static const char* const kItems[5] = {
        "Save In BitMap Form  ", "Save In BitPlane Form", "Copy Into Buffer     ",
        "Glyphate (fast)      ", " Glyphate (small)     "};
    ItemMenu(kItems, 5, 238, 238);
}

}  // namespace

// Puts the page strip under the status bar back, so the bar is neither marked nor saved.
void HideStatusBar() {
    if (ed.statusBarOn != 0) PutImage(0, ed.statusBarY, statusBarBackground, 1, kPutCopy);
}

void Selector() {
    if (ed.foolOn != 0) RemoveFool();
    HideStatusBar();
    SelectRegion(0, 0, 0);
    if (ed.selLeft == kCancelledSelection) return;
    DrawSelectorMenu();
    switch (ChooseItem(5, 19, 19)) {
    case 1: SaveBitmap(); break;
    case 2: SaveBitplane(); break;
    case 3: CopyIntoBuffer(); break;
    case 4: GlyphateFast(); break;
    case 5: GlyphateSmall(); break;
    }
    RestorePage();
}
