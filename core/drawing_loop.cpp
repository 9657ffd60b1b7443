// The editor's main loop and its non-draw twin: idle passes that keep the cursor
// flashing, the clock fresh and the fool dancing; cursor moves, scrolling, and every
// other key to the dispatcher after the undo snapshot.
#include <algorithm>
#include <cctype>
#include <string>
#include "core/commands.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/services.h"

namespace {

// The pencil is drawn once after a move, so the passes after this one draw nothing
// unless the fool dances (its steps are counted in passes) or the clock turns.
bool StillPass(bool nonDraw) {
    return ed.cursorStyle == 3 && (nonDraw || ed.foolOn != kOn);
}

long long StillPassDueMs() { return ed.statusBarOn == kOn ? NextSecondMs() : kNothingDue; }

// Idle passes until a key comes. A close request of the window counts as Q.
std::string IdlePasses(bool nonDraw) {
    ed.clockText = TimeText();
    for (;;) {
        if (ed.statusBarOn == kOn && TimeText() != ed.clockText) {
            if (ed.cursorStyle == 3) TakePencilOff();   // drawn again on top below
            StatusBar();
        }
        if (nonDraw && ed.cursorStyle == 3) ClampPencil();
        int under = nonDraw ? GetPixelPlanes(ed.cursorX, ed.cursorY) : 0;
        DrawCursor(nonDraw);
        if (!nonDraw && ed.foolOn == kOn)
            FoolStep(ed.foolX, ed.viewTop + 50, ed.foolX, ed.viewTop + 50, 0);
        if (nonDraw) SetPixelOp(kReplace, under, ed.cursorX, ed.cursorY);
        if (HostCloseRequested()) {
            HostCloseAnswered();
            return "q";
        }
        std::string key = StillPass(nonDraw) ? PollKeyStill(StillPassDueMs()) : PollKey();
        if (!key.empty()) return key;
    }
}

// The loop waits with the bar and the fool on the page, the pencil drawn over them
// (a command that drew the pencil had them off, so it comes off first).
void ShowForWait() {
    TakePencilOff();
    ShowBarAndFool();
}

// A key came: the pencil, the bar and the fool leave the page, so that what the cursor
// painted where they stood, and whatever the key draws, lands on the page itself.
// Nothing survives right of and below the page. Keys that draw nothing bring the bar
// (redrawn as the key arrives) and the fool back before they are handled.
void AfterKey(bool nonDraw) {
    TakePencilOff();
    HideBarAndFool();
    if (!nonDraw) PaintCursorMark();
    FillBox(ed.pageRight + 1, 0, 320, 349, 0);
    FillBox(0, ed.pageBottom + 1, 320, 350, 0);
    RetakeBarAndFoolBackgrounds();   // they hold the mark too
}

void ShowWindow() {
    SetDisplayStart(0, ed.viewTop);
    FlushKeyboard();
}

void MoveFool(int newX, int oldTop, int force) {
    if (ed.foolOn == kOn) FoolStep(newX, ed.viewTop + 50, ed.foolX, oldTop + 50, force);
}

// The fool keeps to the half of the window away from the cursor.
void SendFoolTo(int x) {
    if (ed.foolOn != kOn) return;
    FoolStep(x, ed.viewTop + 50, ed.foolX, ed.viewTop + 50, -1);
    ed.foolX = x;
}
void LeftFoolCheck(int oldX) {
    if (oldX >= 160 && ed.cursorX < 160) SendFoolTo(250);
}
void RightFoolCheckA(int oldX) {
    if (oldX <= 160 && ed.cursorX > 160) SendFoolTo(15);
}
void RightFoolCheckB(int oldX) {
    if (oldX < 160 && ed.cursorX > 160) SendFoolTo(15);
}

// Moves the cursor for a movement key by (dx, dy) steps; false for other keys.
bool MovementKey(const std::string& key, int& dx, int& dy) {
    dx = dy = 0;
    if (key == kKeyUp) dy = -1;
    else if (key == kKeyDown) dy = 1;
    else if (key == kKeyLeft) dx = -1;
    else if (key == kKeyRight) dx = 1;
    else if (key == kKeyHome) dx = dy = -1;
    else if (key == kKeyPgUp) dy = -1, dx = 1;
    else if (key == kKeyEnd) dy = 1, dx = -1;
    else if (key == kKeyPgDn) dx = dy = 1;
    else return false;
    return true;
}

// The scroll keys; "fool first" is how "]" and "[" of both loops and both keys of the
// draw loop order the fool's move against the display change.
bool ScrollKey(const std::string& key, bool nonDraw) {
    int old = ed.viewTop;
    int force = nonDraw ? 0 : -1;
    if (key == ">" || key == "<") {
        if (key == ">" && ed.viewTop < 149) ed.viewTop++;
        else if (key == "<" && ed.viewTop > 0) ed.viewTop--;
        else return true;
        ShowWindow();
        MoveFool(ed.foolX, old, force);
        return true;
    }
    if (key == "]" || key == "[") {
        ed.viewTop = key == "]" ? std::min(ed.viewTop + 15, 149) : std::max(ed.viewTop - 15, 0);
        MoveFool(ed.foolX, old, force);
        ShowWindow();
        return true;
    }
    return false;
}

bool IsUndoKey(const std::string& key) {
    return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'U';
}

// Every key but the movement and scroll keys and Esc (and Enter in draw mode).
bool GoesToDispatcher(const std::string& key) {
    int dx, dy;
    if (MovementKey(key, dx, dy) || key == ">" || key == "<" || key == "]" || key == "[")
        return false;
    return key != kKeyEsc && (key != kKeyEnter || ed.nonDrawMode != 0);
}

void ToDispatcher(const std::string& key) {
    if (!IsUndoKey(key)) TakeSnapshot();
    DispatchCommand(key);
}

void DrawModeKey(const std::string& key) {
    int dx, dy;
    if (!GoesToDispatcher(key)) ShowBarAndFool();
    if (MovementKey(key, dx, dy)) {
        BeforeCursorMove();
        int oldX = ed.cursorX;
        ed.cursorX += dx * ed.jumpX;
        ed.cursorY += dy * ed.jumpY;
        if (dx < 0) LeftFoolCheck(oldX);
        else if (dx > 0 && dy == 0) RightFoolCheckA(oldX);
        else if (dx > 0) RightFoolCheckB(oldX);
        return;
    }
    if (ScrollKey(key, false)) return;
    if (key == kKeyEsc || key == kKeyEnter) return;
    ToDispatcher(key);
}

void NonDrawModeKey(const std::string& key) {
    int dx, dy;
    if (!GoesToDispatcher(key)) ShowBarAndFool();
    if (MovementKey(key, dx, dy)) {
        BeforeCursorMove();
        ed.cursorX += dx;
        ed.cursorY += dy;
        return;
    }
    if (ScrollKey(key, true)) return;
    if (key == kKeyEsc) return;
    ToDispatcher(key);
}

}  // namespace

void DrawingLoop() {
    while (ed.quitRequested == 0) {
        ShowForWait();
        std::string key = IdlePasses(false);
        AfterKey(false);
        DrawModeKey(key);
        KeepCursorOnPage(false);
    }
}

void NonDrawLoop() {
    while (ed.nonDrawMode != 0) {
        ShowForWait();
        std::string key = IdlePasses(true);
        AfterKey(true);
        NonDrawModeKey(key);
        KeepCursorOnPage(true);
    }
}
