// The Zeruziz Ivav: seven poses from the sprite sheet, composed over the page they
// cover and shown in random order every so many passes of the draw loop's key wait;
// D walks it in and sends it away.
#include <algorithm>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "status/overlays.h"

namespace {

// Slots of foolFrames (16-bit elements): figure and mask of pose k from 1400 (k - 1)
// and 700 + 1400 (k - 1), the page under the fool, the composed pose, then the words
// that say where and how the fool stands.
constexpr int kBackground = 9800;
constexpr int kComposed = 10700;
constexpr int kDrawn = 11495;     // -1: the pose is on the page over the saved background
constexpr int kShownX = 11496;    // where that background was taken
constexpr int kShownY = 11497;
constexpr int kPose = 11498;      // the pose shown, 1 to 7

int Figure(int pose) { return 1400 * (pose - 1); }
int Mask(int pose) { return 700 + 1400 * (pose - 1); }

// The pose areas of the sheet at (320, 0): figure lines 8-63, mask lines from 68.
struct PoseArea { int left, right, maskBottom; };
constexpr PoseArea kPoses[7] = {{324, 362, 113}, {364, 404, 119}, {404, 447, 119},
                                {450, 495, 119}, {498, 541, 119}, {543, 585, 119},
                                {590, 634, 119}};

int Word(int element) { return PeekWord(foolFrames, element); }
void SetWord(int element, int value) { PokeWord(foolFrames, element, static_cast<int16_t>(value)); }
bool Drawn() { return Word(kDrawn) != 0; }

// Poses 1 and 2 come twice as often as the others.
int RandomPose() {
    int p = 1 + static_cast<int>(Rnd() * 9);
    return p <= 2 ? 1 : p <= 4 ? 2 : p - 2;
}

// Saves the page at (x, y), composes the pose over it in the scratch area at (450, 0)
// (mask OR, figure XOR, mask XOR) and shows the result there.
void ShowPose(int x, int y) {
    int pose = Word(kPose);
    CaptureImage(x, y, x + 50, y + 55, foolFrames, kBackground);
    PutImage(450, 0, foolFrames, kBackground, kPutCopy);
    PutImage(450, 0, foolFrames, Mask(pose), kPutOr);
    PutImage(450, 0, foolFrames, Figure(pose), kPutXor);
    PutImage(450, 0, foolFrames, Mask(pose), kPutXor);
    CaptureImage(450, 0, 500, 55, foolFrames, kComposed);
    PutImage(x, y, foolFrames, kComposed, kPutCopy);
    SetWord(kDrawn, -1);
    SetWord(kShownX, x);
    SetWord(kShownY, y);
}

// Puts back the page under the shown fool; the status bar steps aside where it lies
// over that page, since its strip holds the fool as it stood.
bool PutBackground(int alsoTop) {
    int y = Word(kShownY);
    bool barLifted = LiftStatusBarOver(std::min(y, alsoTop), std::max(y, alsoTop) + 55);
    PutImage(Word(kShownX), y, foolFrames, kBackground, kPutCopy);
    SetWord(kDrawn, 0);
    return barLifted;
}

void CapturePoses() {
    for (int k = 1; k <= 7; k++) {
        const PoseArea& a = kPoses[k - 1];
        CaptureImage(a.left, 8, a.right, 63, foolFrames, Figure(k));
        CaptureImage(a.left, 68, a.right, a.maskBottom, foolFrames, Mask(k));
    }
    SetWord(kPose, 1);
}

}  // namespace

void FoolStep(int newX, int newY, int oldX, int oldY, int force) {
    if (ed.foolOn == 0) return;
    if (ed.foolSpeed < 5) ed.foolSpeed = 5;
    if (force == -1) WaitSeconds(0);
    if (ed.foolFrame < ed.foolSpeed && force == 0) {
        ed.foolFrame++;
        return;
    }
    ed.foolFrame = 0;
    // The background goes back where it was taken: (oldX, oldY), unless a scroll in
    // non-draw mode left the fool standing where it was on the page.
    bool barLifted = false;
    bool drawn = Drawn();
    if (drawn) barLifted = PutBackground(newY);
    SetWord(kPose, RandomPose());
    if (drawn) {
        ShowPose(newX, newY);
    } else {
        SetWord(kShownX, newX);
        SetWord(kShownY, newY);
    }
    if (barLifted) RedrawStatusBar();
    WaitSeconds(0);
}

void RemoveFool() {
    if (ed.foolOn == 0) return;
    if (Drawn() && PutBackground(Word(kShownY))) RedrawStatusBar();
    ed.foolOn = 0;
    ResizeBuffer(foolFrames, 0, 0);
}

void ToggleFool() {
    if (ed.foolOn == kOn) {
        RemoveFool();
        return;
    }
    ed.foolOn = kOn;
    if (!LoadSpriteSheet()) {
        ed.foolOn = 0;
        return;
    }
    if (!ResizeBuffer(foolFrames, 0, 11500)) {
        ed.foolOn = 0;
        ShowError(2);
        return;
    }
    CapturePoses();
    // The first step puts this small piece of the hidden columns back beside them.
    CaptureImage(360, 0, 361, 2, foolFrames, kBackground);
    SetWord(kDrawn, -1);
    SetWord(kShownX, 365);
    SetWord(kShownY, ed.viewTop + 50);
    PutStatusBarOn();   // the fool walks in under the bar as it stands
    for (int c = 360; c >= 250; c -= 5)
        FoolStep(c, ed.viewTop + 50, c + 5, ed.viewTop + 50, -1);
    ed.foolX = 250;
}

void TakeFoolOff() {
    if (ed.foolOn != kOn || !Drawn()) return;
    PutImage(Word(kShownX), Word(kShownY), foolFrames, kBackground, kPutCopy);
    SetWord(kDrawn, 0);
}

// Commands that put the fool's background back themselves do so at (foolX,
// viewTop + 50): with the page of that place in the slot they change nothing.
void RetakeFoolBackground() {
    if (ed.foolOn != kOn || Drawn()) return;
    int y = ed.viewTop + 50;
    CaptureImage(ed.foolX, y, ed.foolX + 50, y + 55, foolFrames, kBackground);
}

void PutFoolOn() {
    if (ed.foolOn != kOn || Drawn()) return;
    if (ed.nonDrawMode == 0) ShowPose(ed.foolX, ed.viewTop + 50);
    else ShowPose(Word(kShownX), Word(kShownY));
}
