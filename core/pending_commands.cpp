// Weak stand-ins for commands whose files are still being written, so the tree links
// meanwhile. Each is replaced by the real definition as soon as that file exists.
#include "core/commands.h"

#define PENDING __attribute__((weak))
PENDING void Selector() {}
PENDING void LoadPicture() {}
