// The flashing cursor of the drawing loops in its three styles, the pencil's saved
// background, and keeping the cursor on the page.
#pragma once

// One idle pass's cursor: paints in drawColor in draw mode, shows only in non-draw mode.
void DrawCursor(bool nonDraw);
// Before every cursor move: the pencil's background goes back and it is marked moved.
void BeforeCursorMove();
// Clamps the pencil so that its picture stays on the page.
void ClampPencil();
// After every key: wrap the cursor to the opposite edge when it leaves the page.
void KeepCursorOnPage(bool nonDraw);
