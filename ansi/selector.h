// What the Selector's actions share beside the commands of core/commands.h.
#pragma once

// Puts the page strip under the status bar back when the bar is on, so that it is
// neither marked, saved nor copied.
void HideStatusBar();
