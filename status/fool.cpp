// The Zeruziz Ivav's entry points for the loops and the commands. The figure itself
// arrives later; while foolOn is 0 these do nothing.
#include "core/commands.h"
#include "core/editor_state.h"

void FoolStep(int newX, int newY, int oldX, int oldY, int force) {
    if (ed.foolOn == 0) return;
}

void RemoveFool() {
    if (ed.foolOn == 0) return;
}
