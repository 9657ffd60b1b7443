// The sprite sheet RUV.PIC with the fool's poses and the pencil: read into workImage
// and drawn in the hidden columns at (320, 0), where the fool and the cursor manager
// take their pictures from.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "files/system_pictures.h"
#include "platform/graphics.h"

bool LoadSpriteSheet() {
    ArmTrap(2);
    bool ok = Trapped(ResizeBuffer(workImage, 0, 10000));
    DisarmTrap();
    if (ok) {
        ArmTrap(4);
        ok = Trapped(LoadSystemPicture("RUV.pic", workImage));
        DisarmTrap();
    }
    if (ok) PutPlanes(kReplace, 320, 0, workImage, 0);
    ResizeBuffer(workImage, 0, 0);
    if (!ok) ShowError(ed.errorCode);
    return ok;
}
