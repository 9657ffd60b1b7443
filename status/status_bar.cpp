// The status bar. Until the bar's drawing arrives it only keeps the clock text, so the
// loops call it exactly where the bar will be refreshed.
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/services.h"

void StatusBar() { ed.clockText = TimeText(); }
