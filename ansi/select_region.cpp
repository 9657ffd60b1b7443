// The shared region chooser: a flashing dashed box moved and sized with the keys, free
// or of fixed size, whose edges are saved in workImage and put back before each move.
// The result stays in selLeft, selTop, selRight and selBottom; selLeft 10000 = Esc.
#include <cmath>
#include <string>
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/services.h"

namespace {


constexpr int kBoxStyle = 0xAFAF;     // dashed outline
constexpr int kIdleReset = 500;       // empty polls that drop the step back to 1
constexpr int kSelectionMarker = 9000;  // selLeft from here on is the cancel marker

// What the chooser keeps between keys.
struct RegionKeys {
    int fixed = 0;           // flag: the box keeps its size
    int width = 0;           // fixed size, as differences of the edges
    int height = 0;
    std::string lastKey;     // the previous key
    int repeats = 0;         // the same key pressed again counts on
    int step = 1;            // pixels per key: 1, 5 or 10
};

// Saves the four edges of the box; false when workImage has no room.
bool SaveEdges() {
    if (!ResizeBuffer(workImage, 0, 1500)) return false;
    CaptureImage(ed.selLeft, ed.selTop, ed.selRight, ed.selTop, workImage, 0);
    CaptureImage(ed.selRight, ed.selTop, ed.selRight, ed.selBottom, workImage, 250);
    CaptureImage(ed.selLeft, ed.selBottom, ed.selRight, ed.selBottom, workImage, 750);
    CaptureImage(ed.selLeft, ed.selTop, ed.selLeft, ed.selBottom, workImage, 1000);
    return true;
}

// Erases the box by putting the saved edges back.
void PutEdgesBack() {
    PutImage(ed.selLeft, ed.selTop, workImage, 0, kPutCopy);
    PutImage(ed.selRight, ed.selTop, workImage, 250, kPutCopy);
    PutImage(ed.selLeft, ed.selBottom, workImage, 750, kPutCopy);
    PutImage(ed.selLeft, ed.selTop, workImage, 1000, kPutCopy);
}

// Flashes the box in a new colour every poll until a key comes; a long pause starts
// the step again at 1.
std::string FlashUntilKey(RegionKeys& keys) {
    int idle = 0;
    for (;;) {
        int colour = static_cast<int>(std::floor(Rnd() * 15.0f)) + 1;
        DrawBox(ed.selLeft, ed.selTop, ed.selRight, ed.selBottom, colour, kBoxStyle);
        std::string key = PollKey();
        if (!key.empty()) return key;
        if (++idle >= kIdleReset) {
            keys.repeats = 0;
            keys.step = 1;
            idle = 0;
        }
    }
}

// The same key again raises the step: 1 for 15 keys, then 5 for 15, then 10.
void CountRepeat(RegionKeys& keys, const std::string& key) {
    if (key == keys.lastKey) {
        if (keys.repeats < 30) keys.repeats++;
    } else {
        keys.repeats = 0;
    }
    keys.step = keys.repeats < 15 ? 1 : keys.repeats < 30 ? 5 : 10;
    keys.lastKey = key;
}

// A fixed box keeps its size at every edge: pushed past one it slides back onto the
// page whole (a box larger than the page stays cut to it).
void KeepFixedBoxWhole(const RegionKeys& keys) {
    if (!keys.fixed) return;
    if (ed.selLeft < 0) ed.selLeft = 0;
    if (ed.selLeft + keys.width > ed.pageRight) ed.selLeft = ClampLow(0, ed.pageRight - keys.width);
    if (ed.selTop < 0) ed.selTop = 0;
    if (ed.selTop + keys.height > ed.pageBottom) ed.selTop = ClampLow(0, ed.pageBottom - keys.height);
    ed.selRight = ed.selLeft + keys.width;
    ed.selBottom = ed.selTop + keys.height;
}

void MoveUp(const RegionKeys& keys) {
    if (ed.selTop >= 0) ed.selTop -= keys.step;
    if (ed.selBottom >= 0) ed.selBottom -= keys.step;
    if (keys.fixed) ed.selBottom = ed.selTop + keys.height;
    KeepFixedBoxWhole(keys);
}

void MoveDown(const RegionKeys& keys) {
    if (ed.selTop < ed.pageBottom) ed.selTop += keys.step;
    if (ed.selBottom < ed.pageBottom) ed.selBottom += keys.step;
    if (keys.fixed) {
        ed.selTop = ClampHigh(ed.selTop, 349 - keys.height);
        ed.selTop = ed.selBottom - keys.height;
    }
    KeepFixedBoxWhole(keys);
}

void MoveLeft(const RegionKeys& keys) {
    if (ed.selLeft >= 0) ed.selLeft -= keys.step;
    if (ed.selRight >= 0) ed.selRight -= keys.step;
    if (keys.fixed) ed.selRight = ed.selLeft + keys.width;
    KeepFixedBoxWhole(keys);
}

void MoveRight(const RegionKeys& keys) {
    if (ed.selLeft < ed.pageRight) ed.selLeft += keys.step;
    if (ed.selRight < ed.pageRight) ed.selRight += keys.step;
    if (keys.fixed) {
        ed.selLeft = ClampHigh(ed.selLeft, 319 - keys.width);
        ed.selRight = ed.selLeft + keys.width;
    }
    KeepFixedBoxWhole(keys);
}

// Moves the window over the page (first line 0 to 149) and shows it; held keys do not
// pile up.
void ScrollView(int lines) {
    int top = ed.viewTop + lines;
    ed.viewTop = static_cast<int16_t>(ClampLow(0, ClampHigh(149, top)));
    SetDisplayStart(0, ed.viewTop);
    FlushKeyboard();
}

// The keys of the free box only: bottom and right edges alone, the window, the 80x150 box.
bool FreeKey(const RegionKeys& keys, const std::string& key) {
    if (key == "8") {
        if (ed.selBottom >= 0) ed.selBottom -= keys.step;
    } else if (key == "2") {
        if (ed.selBottom < ed.pageBottom) ed.selBottom += keys.step;
    } else if (key == "4") {
        if (ed.selRight >= 0) ed.selRight -= keys.step;
    } else if (key == "6") {
        if (ed.selRight < ed.pageRight) ed.selRight += keys.step;
    } else if (key == "M" || key == "m") {
        ed.selLeft = 0;
        ed.selTop = ed.viewTop;
        ed.selRight = ed.pageRight;
        ed.selBottom = ed.viewTop + 199;
    } else if (key == "A" || key == "a") {
        ed.selTop = ClampHigh(ed.selTop, ed.pageBottom - 150);
        ed.selLeft = ClampHigh(ed.selLeft, ed.pageRight - 80);
        ed.selRight = ed.selLeft + 80;
        ed.selBottom = ed.selTop + 150;
    } else {
        return false;
    }
    return true;
}

// The box keeps its size and takes the cursor as its top left corner.
void BoxToCursor() {
    int w = ed.selRight - ed.selLeft, h = ed.selBottom - ed.selTop;
    ed.selLeft = ClampHigh(ed.pageRight - w, ed.cursorX);
    ed.selTop = ClampHigh(ed.pageBottom - h, ed.cursorY);
    ed.selRight = ed.selLeft + w;
    ed.selBottom = ed.selTop + h;
}

void HandleKey(const RegionKeys& keys, const std::string& key) {
    if (key == kKeyUp) MoveUp(keys);
    else if (key == kKeyDown) MoveDown(keys);
    else if (key == kKeyLeft) MoveLeft(keys);
    else if (key == kKeyRight) MoveRight(keys);
    else if (key == kKeyHome) { MoveUp(keys); MoveLeft(keys); }
    else if (key == kKeyPgUp) { MoveUp(keys); MoveRight(keys); }
    else if (key == kKeyEnd) { MoveDown(keys); MoveLeft(keys); }
    else if (key == kKeyPgDn) { MoveDown(keys); MoveRight(keys); }
    else if (!keys.fixed && FreeKey(keys, key)) {}
    else if (key == "C" || key == "c") BoxToCursor();
    else if (key == ">") ScrollView(1);
    else if (key == "<") ScrollView(-1);
    else if (key == "]") ScrollView(15);
    else if (key == "[") ScrollView(-15);
    else if (key == kKeyEsc) {
        RestorePage();
        ed.selLeft = kCancelledSelection;
    }
}

void Swap(int16_t& a, int16_t& b) {
    int16_t t = a;
    a = b;
    b = t;
}

// Keeps the box on the page with its edges in order; the cancel marker survives.
void ClampBox() {
    if (ed.selLeft > ed.pageRight && ed.selLeft < kSelectionMarker) ed.selLeft = ed.pageRight;
    if (ed.selRight > ed.pageRight) ed.selRight = ed.pageRight;
    if (ed.selTop > ed.pageBottom) ed.selTop = ed.pageBottom;
    if (ed.selBottom > ed.pageBottom) ed.selBottom = ed.pageBottom;
    if (ed.selLeft < 0) ed.selLeft = 0;
    if (ed.selRight < 0) ed.selRight = 0;
    if (ed.selTop < 0) ed.selTop = 0;
    if (ed.selBottom < 0) ed.selBottom = 0;
    if (ed.selRight < ed.selLeft && ed.selLeft < kSelectionMarker) Swap(ed.selLeft, ed.selRight);
    if (ed.selBottom < ed.selTop) Swap(ed.selTop, ed.selBottom);
}

void StartBox(const RegionKeys& keys) {
    ed.selLeft = 0;
    ed.selTop = ed.viewTop;
    ed.selRight = ClampHigh(ed.pageRight, 78);
    ed.selBottom = ClampHigh(ed.pageBottom, ed.viewTop + 150);
    if (keys.fixed) {
        ed.selRight = ed.selLeft + keys.width;
        ed.selBottom = ed.selTop + keys.height;
        KeepFixedBoxWhole(keys);   // the window may show the page's last lines
    }
}

}  // namespace

void SelectRegion(int fixed, int width, int height) {
    RegionKeys keys;
    keys.fixed = fixed != 0;
    keys.width = width;
    keys.height = height;
    StartBox(keys);
    ClampBox();   // a fixed box larger than the page starts cut to it
    std::string key;
    while (key != kKeyEnter && key != kKeyEsc) {
        if (!SaveEdges()) {
            // No room for the edges: the marking can not go on; report it as cancelled.
            ShowError(2);
            ed.selLeft = kCancelledSelection;
            return;
        }
        key = FlashUntilKey(keys);
        CountRepeat(keys, key);
        PutEdgesBack();
        HandleKey(keys, key);
        ClampBox();
    }
    ResizeBuffer(workImage, 0, 0);
    if (ed.selLeft == kCancelledSelection) return;
    DrawBox(ed.selLeft, ed.selTop, ed.selRight, ed.selBottom, 10, kBoxStyle);
}
