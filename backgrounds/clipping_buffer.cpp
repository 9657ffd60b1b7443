// The clipping buffer of the round kinds: the region is kept while the rest of the
// page goes back to the snapshot, so circles cut at the region's edges leave no trace.
#include "backgrounds/backgrounds.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/buffers.h"
#include "platform/graphics.h"

bool StartClipping()
{
    int32_t bytes = PlaneImageSize(15, ed.selLeft, ed.selTop, ed.selRight, ed.selBottom);
    ArmTrap(2);
    bool ok = Trapped(ResizeBuffer(workImage, 0, RoundEven(bytes / 8.0)));
    DisarmTrap();
    if (!ok) ShowError(2);
    return ok;
}

void EndClipping()
{
    CaptureImage(ed.selLeft, ed.selTop, ed.selRight, ed.selBottom, workImage, 0);
    RestorePage();
    PutImage(ed.selLeft, ed.selTop, workImage, 0, kPutCopy);
    ResizeBuffer(workImage, 0, 0);
}
