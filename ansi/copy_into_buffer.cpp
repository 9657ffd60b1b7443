// Selector item 3: the selected region into the copy buffer, for the buffer manager.
#include "ansi/selector.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

void CopyIntoBuffer() {
    ArmTrap(2);
    bool ok = Trapped(ResizeBuffer(copyBuffer, 0, RoundEven(ed.pageImageBytes / 8.0)));
    DisarmTrap();
    if (!ok) {
        ShowError(2);
        return;
    }
    RestorePage();
    HideStatusBar();
    CaptureImage(ed.selLeft, ed.selTop, ed.selRight, ed.selBottom, copyBuffer, 0);
    ed.copyWidth = ed.selRight - ed.selLeft;
    ed.copyHeight = ed.selBottom - ed.selTop;
}
