// What the status bar and the fool share inside status/: taking each off the page
// and putting it back, and the bar stepping aside while the fool moves under it.
#pragma once

// The shown bar's strip goes back to the page; remembers whether the bar was on.
void TakeStatusBarOff();
// Draws the bar again when it was on as the key came (the key that switches it on
// leaves it to the next clock change or key).
void PutStatusBarOn();
// When the shown bar covers any of the page lines top..bottom, puts its strip back
// and returns true; RedrawStatusBar then saves the strip again and draws the bar.
// While the bar is off the page, takes its strip again from the page as it is now.
void RetakeStatusBarStrip();
bool LiftStatusBarOver(int top, int bottom);
void RedrawStatusBar();

// The shown fool's background goes back to the page.
void TakeFoolOff();
// While the fool is off the page, takes the page at (foolX, viewTop + 50) again as
// its background.
void RetakeFoolBackground();
// Saves the background anew and draws the fool's pose again, at (foolX, viewTop + 50)
// in draw mode and where it stood in non-draw mode.
void PutFoolOn();
