// The status bar: a 320 x 20 strip at the top or bottom of the window with the clock,
// the three colour tags, the cursor's place and "NDM"; it keeps the page under itself
// in statusBarBackground and steps out of the cursor's way.
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "status/overlays.h"

// Words of statusBarBackground behind the strip's image (elements 1 to 801).
constexpr int kStrip = 1;
constexpr int kBarDrawn = 805;       // -1: the bar is on the page over the saved strip
constexpr int kShowAfterKey = 804;   // -1: the bar was on when the last key came

static bool BarDrawn() { return PeekWord(statusBarBackground, kBarDrawn) != 0; }
static void SetBarDrawn(bool on) { PokeWord(statusBarBackground, kBarDrawn, on ? -1 : 0); }

void ShadowText(const std::string& s, int shadow, int colour, int x, int y) {
    DrawText(kReplace, s, x, y, shadow, ed.menuBackColor, 8);
    DrawText(kOr, s, x, y + 1, 15, 0, 8);
    DrawText(kXor, s, x, y + 1, colour, 0, 8);
    DrawText(kXor, s, x, y + 1, 15, 0, 8);
}

std::string ClockString() {
    std::string t = TimeText();
    int h = std::stoi(t.substr(0, 2));
    std::string suffix = h > 11 ? "pm" : "am";
    if (h > 12) h -= 12;
    if (h == 0) h = 12;
    return (h < 10 ? " " : "") + std::to_string(h) + t.substr(2) + suffix;
}

// The strip goes back to the page and the bar's new place is saved.
static void MoveBar(int by) {
    if (BarDrawn()) PutImage(0, ed.statusBarY, statusBarBackground, kStrip, kPutCopy);
    ed.statusBarY = static_cast<int16_t>(by);
    CaptureImage(0, by, 319, by + 19, statusBarBackground, kStrip);
}

// Frames, background and fields at statusBarY, in the 8-pixel font.
static void DrawBar() {
    int by = ed.statusBarY, light = ed.menuBackColor + 8;
    int oldFont = SelectedFontHeight();
    if (oldFont != 8) SelectFont(8);
    BevelFrame(light, 0, 0, by, 319, by + 19);
    BevelFrame(light, 0, 1, by + 1, 318, by + 18);
    FillBox(2, by + 2, 317, by + 17, ed.menuBackColor);
    ShadowText(ClockString(), 0, ed.menuTextColor, 8, by + 6);
    ShadowText("CC", 0, ed.drawColor, 100, by + 6);
    ShadowText("FC", 0, ed.fillColor, 124, by + 6);
    ShadowText("BC", 0, ed.borderColor, 148, by + 6);
    ShadowText("X=" + std::to_string(ed.cursorX), 0, ed.menuTextColor, 172, by + 6);
    ShadowText("Y=" + std::to_string(ed.cursorY), 0, ed.menuTextColor, 220, by + 6);
    if (ed.nonDrawMode == kOn) ShadowText("NDM", 0, ed.menuTextColor, 275, by + 5);
    if (oldFont != 8) SelectFont(oldFont);
    SetBarDrawn(true);
}

void StatusBar() {
    int vt = ed.viewTop, cy = ed.cursorY, by = ed.statusBarY;
    if (cy > vt + 125 && cy < by) by = vt;
    if (cy < vt + 25 && cy > by) by = vt + 180;
    if (by != vt && by != vt + 180) by = cy > vt + 125 ? vt : vt + 180;
    // A bar not on the page saves its strip now, so the strip is the page as it is.
    if (by != ed.statusBarY || !BarDrawn()) MoveBar(by);
    ed.clockText = TimeText();
    DrawBar();
}

void TakeStatusBarOff() {
    PokeWord(statusBarBackground, kShowAfterKey, ed.statusBarOn == kOn ? -1 : 0);
    if (BarDrawn() && ed.statusBarOn != 0)
        PutImage(0, ed.statusBarY, statusBarBackground, kStrip, kPutCopy);
    SetBarDrawn(false);
}

void PutStatusBarOn() {
    if (ed.statusBarOn == kOn && !BarDrawn() && PeekWord(statusBarBackground, kShowAfterKey))
        StatusBar();
}

void RetakeStatusBarStrip() {
    if (ed.statusBarOn != 0 && !BarDrawn())
        CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, kStrip);
}

bool LiftStatusBarOver(int top, int bottom) {
    if (!BarDrawn() || ed.statusBarOn == 0) return false;
    if (bottom < ed.statusBarY || top > ed.statusBarY + 19) return false;
    PutImage(0, ed.statusBarY, statusBarBackground, kStrip, kPutCopy);
    SetBarDrawn(false);
    return true;
}

void RedrawStatusBar() {
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, kStrip);
    DrawBar();
}
