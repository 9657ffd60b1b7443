// The undo snapshot parked in "Bakup.PIC" while a help page needs its memory. Failures
// leave the silent error code 8.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"

static const char* const kBackupName = "Bakup.PIC";

bool SaveBackup() {
    ArmTrap(8);
    long length = PlaneImageSize(15, 0, 0, 319, 349);
    bool ok = Trapped(SaveMemoryBlock(kBackupName, undoImage, 0, length));
    DisarmTrap();
    return ok;
}

bool LoadBackup() {
    ArmTrap(8);
    bool ok = Trapped(LoadMemoryBlock(kBackupName, undoImage, 0));
    DisarmTrap();
    return ok;
}
