// Adapter control: video mode, logical screen, display start, blanking and the wait
// for vertical retraces of the 60 Hz display.
#include <cstring>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

constexpr long long kDayMs = 24LL * 60 * 60 * 1000;

bool IsTextMode(int mode) { return mode <= 3 || mode == 7; }

void DisplayChanged() {
    MarkDisplayChanged();
    HostTick(false);
}

}  // namespace

// Setting a mode clears its memory (video memory for graphics, every page for text),
// shows the picture again and puts the display start back at the top left.
void SetVideoMode(int mode) {
    Machine& m = TheMachine();
    m.videoMode = mode;
    m.blanked = false;
    m.displayStartX = m.displayStartY = 0;
    if (IsTextMode(mode)) {
        m.graphicsOn = false;
        for (auto& page : m.text)
            for (auto& row : page)
                for (TextCell& cell : row) cell = TextCell{};
        m.activePage = m.shownPage = 0;
        for (int p = 0; p < kTextPages; p++) m.cursorRow[p] = m.cursorCol[p] = 0;
    } else {
        m.graphicsOn = true;
        std::memset(m.vram, 0, sizeof m.vram);
        MarkDirty(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    }
    DisplayChanged();
}

void SetLogicalScreen(int width, int height) {
    Machine& m = TheMachine();
    m.logicalWidth = width;
    m.logicalHeight = height;
    DisplayChanged();
}

void SetDisplayStart(int x, int y) {
    Machine& m = TheMachine();
    m.displayStartX = x;
    m.displayStartY = y;
    DisplayChanged();
}

void BlankDisplay(int flag) {
    TheMachine().blanked = flag != 0;
    DisplayChanged();
}

// Waits n refreshes of the display: the window's own frames where it has them,
// otherwise n frames of 16 2/3 ms; a wait never runs past midnight, where the clock wraps.
void WaitRetrace(int n) {
    if (n <= 0 || HostWaitFrames(n)) return;
    long long target = HostTimeOfDayMs() + (n * 1000LL + 59) / 60;
    HostWaitUntil(target < kDayMs ? target : kDayMs - 1);
}
