// The flashing cursor of the drawing loops in its three styles, the pencil's saved
// background, and keeping the cursor on the page.
#pragma once

// One idle pass's cursor: paints in drawColor in draw mode, shows only in non-draw mode.
void DrawCursor(bool nonDraw);
// Before every cursor move: the pencil's background goes back and it is marked moved.
void BeforeCursorMove();
// Clamps the pencil so that its picture stays on the page.
void ClampPencil();
// Saves the page under the pencil at the cursor (cursorImages element 500) and draws
// the pencil there: mask OR, picture XOR, mask XOR.
void SavePageUnderPencil();
void DrawPencil();
// The pencil's picture and mask from the sprite sheet into cursorImages; when the
// sheet can not be read (its error box shown), a plain stand-in pencil.
void TakePencilPictures();
// A pencil set in the configuration (at the start, and by Kill Pikcher) takes its
// pictures as the cursor manager does when the pencil is chosen.
void TakeConfiguredPencil();
// Takes a drawn pencil off the page; the next idle pass saves the page anew and draws it.
void TakePencilOff();
// What the draw-mode cursor paints where it stands: the box, or the single pixel.
void PaintCursorMark();
// After every key: wrap the cursor to the opposite edge when it leaves the page.
void KeepCursorOnPage(bool nonDraw);
