// The window's bodies of the host functions: the real time of day, waits that keep the
// window alive, the close button, and the pacing that lets the editor run a share of
// operations in each frame of the display and sleep while it waits for a key.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <thread>
#include "frontends/window/window.h"
#include "platform/host.h"
#include "platform/services.h"

namespace {

using Clock = std::chrono::steady_clock;

// Operations a frame lets through while the editor waits for a key, drawn anew for
// every frame so that frames fall at every point of the idle pass's drawing and the
// flicker of the cursors shows. About 2400 operations a second make a few hundred
// idle passes, so that counts of empty polls (the selection box starts its steps
// again after 500) and the fool's pace in passes keep a human length in time.
constexpr int kMinShare = 20, kMaxShare = 60;
// While the editor waits for a key a frame lasts this many periods of the display
// and lets through as many shares: every wake-up and every frame sent costs the same
// whatever it shows, and half as many still show the cursors' flicker at random.
constexpr int kIdlePeriods = 2;
// The editor waits for a key while its last poll found none and it polls again
// within this many operations. The work a key starts, and long stretches without a
// poll, run at full speed.
constexpr int kIdleReach = 256;

struct Pacing {
    Clock::duration period{};            // one frame of the display
    Clock::time_point deadline;          // the end of the current frame
    int ops = 0;                         // operations in the current frame
    int share = kMinShare;               // operations the current frame lets through
    int sincePoll = kIdleReach;          // operations since the last key poll
    bool keyTaken = false;               // the last poll found a key
    bool presented = false;              // the current frame has been sent
    int framePolls = 2;                  // key polls since the last wait for a frame
    std::minstd_rand random;             // not the editor's random numbers
};
Pacing pace;

enum CloseState { kNoClose, kClosePending, kCloseAsked };
CloseState closeState = kNoClose;

int display = -1;   // -1 not tried yet, 0 none, 1 the window is open

int NewShare() {
    return kIdlePeriods * (kMinShare + int(pace.random() % unsigned(kMaxShare - kMinShare + 1)));
}

void StartPacing() {
    pace.period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(FramePeriodMs()));
    pace.deadline = Clock::now() + pace.period;
    pace.random.seed(unsigned(Clock::now().time_since_epoch().count()));
    pace.share = NewShare();
}

void Present() {
    if (pace.presented) return;
    PresentChanges();
    pace.presented = true;
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

// Sleeps until t, handling events as they come; with wakeOnInput a key or a close
// request ends the sleep early. True when it ended early.
bool SleepUntil(Clock::time_point t, bool wakeOnInput) {
    for (;;) {
        Clock::duration left = t - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        int ms = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, ms)) continue;
        bool input = HandleEvent(event);
        while (SDL_PollEvent(&event)) input = HandleEvent(event) || input;
        if (input && wakeOnInput) return true;
    }
}

// The frame is over: events in (unless a sleep that handled them has just ended),
// the picture out, the next frame begins.
void EndFrame(bool pump = true) {
    if (pump) PumpEvents();
    Present();
    Clock::time_point now = Clock::now();
    pace.deadline += pace.period;
    if (pace.deadline <= now) pace.deadline = now + pace.period;
    pace.ops = 0;
    pace.share = NewShare();
    pace.presented = false;
}

// The editor waits for a key and has used this frame's share: the frame shows the
// display as the share left it, then the editor sleeps until the frame ends (the
// idle frame's periods). A key that comes sooner wakes it with a fresh share.
void IdleUntilFrameEnds() {
    Present();
    Clock::time_point end = pace.deadline + (kIdlePeriods - 1) * pace.period;
    if (SleepUntil(end, true)) {   // the key's work is shown at the display's next period
        pace.ops = 0;
        pace.share = NewShare();
        return;
    }
    pace.deadline = end;
    EndFrame();
}

// The program waits for a key and its passes draw nothing until dueMs: the picture
// goes out as it stands, then the host sleeps until a key, a close request or that
// moment, showing only what the window itself changes meanwhile (an expose, blinking
// text). The key's work gets a whole frame.
void SleepWhileStill(long long dueMs) {
    Clock::time_point until = Clock::time_point::max();
    if (dueMs != kNothingDue) {
        long long wait = std::max(0LL, dueMs - HostTimeOfDayMs());
        until = Clock::now() + std::chrono::milliseconds(wait);
    }
    PresentChanges();
    for (;;) {
        Clock::time_point now = Clock::now();
        Clock::time_point wake = std::min(until, DisplayChangesAt(now));
        if (now >= until) break;
        long long ms = wake == Clock::time_point::max()
                           ? -1
                           : std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        SDL_Event event;
        bool input = false;
        if (ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, int(std::max(ms, 1LL)))) {
            input = HandleEvent(event);
            while (SDL_PollEvent(&event)) input = HandleEvent(event) || input;
        }
        PresentChanges();
        if (input) break;
    }
    pace.deadline = Clock::now() + pace.period;
    pace.ops = 0;
    pace.share = NewShare();
    pace.presented = false;
}

}  // namespace

// A close request waits for the drawing loop's "Kwit? (Y/N)"; more presses while it
// waits, or while the question is asked, add nothing, so that no picture is lost
// without the question.
void RequestClose() {
    if (closeState == kNoClose) closeState = kClosePending;
}

bool HostHasDisplay() {
    if (display < 0) {
        display = OpenWindow() ? 1 : 0;
        if (display == 1) StartPacing();
    }
    return display == 1;
}

void HostTick(bool polled) {
    if (display != 1) return;
    pace.ops++;
    pace.sincePoll = polled ? 0 : std::min(pace.sincePoll + 1, kIdleReach);
    // A program that waits for a frame between its polls (the title logo) paces itself:
    // its frames are drawn whole, and the share applies once it polls twice without.
    if (polled && pace.framePolls < 2) pace.framePolls++;
    if (polled && StillPollDueMs() >= 0 && KeysWaiting() == 0 && pace.framePolls >= 2)
        SleepWhileStill(StillPollDueMs());
    else if (pace.ops >= pace.share && pace.sincePoll < kIdleReach && !pace.keyTaken &&
        pace.framePolls >= 2)
        IdleUntilFrameEnds();
    else if (Clock::now() >= pace.deadline)
        EndFrame();
    if (polled) pace.keyTaken = KeysWaiting() > 0;   // this poll will find a key
}

long long HostTimeOfDayMs() {
    static time_t cachedSecond = -1;
    static long long cachedDayMs = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != cachedSecond) {
        tm local;
        localtime_r(&now.tv_sec, &local);
        cachedDayMs = (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 1000;
        cachedSecond = now.tv_sec;
    }
    return cachedDayMs + now.tv_nsec / 1000000;
}

// The wait runs on the steady clock, so a wait that ends past midnight (or across a
// change of the wall clock) ends after the time it was meant to last.
void HostWaitUntil(long long ms) {
    long long wait = ms - HostTimeOfDayMs();
    if (wait <= 0) return;
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(wait);
    if (display != 1) {
        std::this_thread::sleep_until(until);
        return;
    }
    for (;;) {
        Clock::time_point now = Clock::now();
        if (now >= pace.deadline) EndFrame();
        if (now >= until) return;
        SleepUntil(std::min(until, pace.deadline), false);
    }
}

// Each frame shows the picture as the program left it when it began to wait.
bool HostWaitFrames(int n) {
    if (display != 1) return false;
    for (int i = 0; i < n; i++) {
        SleepUntil(pace.deadline, false);
        EndFrame(false);
    }
    pace.framePolls = 0;
    return true;
}

// The drawing loop asks "Kwit? (Y/N)" when it finds a request; when it asks for
// requests again the question has been answered, and the next close is a new one.
bool HostCloseRequested() {
    if (closeState == kCloseAsked) closeState = kNoClose;
    return closeState == kClosePending;
}

void HostCloseAnswered() {
    if (closeState == kClosePending) closeState = kCloseAsked;
}

// The shell in the window takes keys whenever they come.
void HostShellStarted() {}
void HostShellOutput() {}
bool HostShellMayTakeKey() { return true; }
