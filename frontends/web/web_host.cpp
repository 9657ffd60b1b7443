// The web page's bodies of the host functions: the page's clock, waits that hand the
// browser back its thread through Asyncify, the keys of the testing hook played one
// entry a poll, and the pacing that runs the editor at full speed while it works, lets
// it sleep between capped frames while it waits for a key, and sleeps until the key
// (or the moment something is due) while its waiting passes draw nothing.
#include <emscripten.h>
#include <algorithm>
#include <random>
#include "frontends/web/web.h"
#include "platform/host.h"
#include "platform/services.h"

namespace {

// A busy editor hands the browser its thread once a frame, so keys come in and the
// canvas shows the work.
constexpr double kFrameMs = 1000.0 / 60;
// While the editor waits for a key it runs a share of operations, shows a frame and
// sleeps: at this period for a while after the last key, then at the idle cap.
constexpr double kAwakeFrameMs = 1000.0 / 30;
constexpr double kIdleFrameMs = 100;
constexpr double kAwakeAfterKeyMs = 2000;
// About 2400 operations a second while idle, drawn anew for every frame so that
// frames fall at every point of the idle pass and the flicker of the cursors shows;
// counts of empty polls (the selection box's steps, the fool's pace) keep a human
// length in time, as in the window.
constexpr double kIdleOpsPerMs = 2.4;
// The editor idles while its last poll found no key and it polls again within this
// many operations; the work a key starts, and long stretches without a poll, run at
// full speed.
constexpr int kIdleReach = 256;
// Keys the queue holds at most, like the PC's type-ahead buffer.
constexpr int kTypeAhead = 15;
constexpr long long kDayMs = 86400000;

struct Pacing {
    double frameEnd = 0;           // when the busy editor next yields
    double lastKeyMs = -1e9;       // when the last key came
    int ops = 0;                   // operations since the last idle frame
    int share = 240;               // operations the current idle frame lets through
    int sincePoll = kIdleReach;    // operations since the last poll
    bool lastPollEmpty = false;    // the last poll found no key
    int emptyPolls = 0;            // polls in a row that found nothing to do
    std::minstd_rand random{20260};
};
Pacing pace;

KeyScript hookScript;              // the testing hook's keys still to come
long long startDayMs = 12LL * 3600 * 1000;
double startNow = 0;               // emscripten_get_now() at the start

double IdleFrameMs(double now) {
    return now - pace.lastKeyMs < kAwakeAfterKeyMs ? kAwakeFrameMs : kIdleFrameMs;
}

int NewShare(double frameMs) {
    double mean = kIdleOpsPerMs * frameMs;
    std::uniform_real_distribution<double> spread(0.5, 1.5);
    return std::max(1, int(mean * spread(pace.random)));
}

// One poll's share of the hook's script: its next entry when the keyboard is empty.
// True when an entry was played (a key or an empty poll).
bool FeedHookScript() {
    if (KeysWaiting() > 0) return false;
    std::string key;
    if (!NextScriptEntry(hookScript, key)) return false;
    PushKey(key);
    return true;
}

void KeyCame() {
    pace.lastKeyMs = emscripten_get_now();
    pace.emptyPolls = 0;
    pace.lastPollEmpty = false;
}

// Shows the frame and sleeps until the idle frame ends or a key comes.
void IdleFrame(double now) {
    PresentFrame(false);
    double frame = IdleFrameMs(now);
    web_sleep(frame, 1);
    pace.ops = 0;
    pace.share = NewShare(IdleFrameMs(emscripten_get_now()));
    pace.frameEnd = emscripten_get_now() + kFrameMs;
}

// The editor waits for a key and its passes draw nothing until the time of day
// reaches dueMs: the frame goes out as it stands, then the page sleeps, without a timer
// when nothing is due, until a key, that moment or the next blink of the text screen,
// which it shows. The key's work gets a whole frame.
void SleepWhileStill(long long dueMs) {
    double until = 1e300;
    if (dueMs != kNothingDue) until = emscripten_get_now() + double(dueMs - HostTimeOfDayMs());
    for (;;) {
        PresentFrame(false);
        if (KeysWaiting() > 0 || !ScriptUsedUp(hookScript)) break;
        double now = emscripten_get_now();
        if (now >= until) break;
        double wait = std::min(until - now, 1e9);
        double blink = DisplayChangesInMs();
        if (blink >= 0) wait = std::min(wait, std::max(blink, 1.0));
        web_sleep(wait, 1);
    }
    pace.ops = 0;
    pace.share = NewShare(IdleFrameMs(emscripten_get_now()));
    pace.frameEnd = emscripten_get_now() + kFrameMs;
}

void BusyFrame() {
    PresentFrame(false);
    web_sleep(0, 0);
    pace.frameEnd = emscripten_get_now() + kFrameMs;
}

}  // namespace

void AppendHookScript(ScriptText text) {
    hookScript.texts.push_back(std::move(text));
    if (!ScriptUsedUp(hookScript)) KeyCame();
}

void DeliverKey(const std::string& key) {
    if (KeysWaiting() < kTypeAhead) PushKey(key);
    KeyCame();
}

bool EditorIdle() {
    return pace.emptyPolls >= 2 && KeysWaiting() == 0 && ScriptUsedUp(hookScript);
}

void StartWebClock(long long startMs) {
    startDayMs = startMs;
    startNow = emscripten_get_now();
    pace.frameEnd = startNow + kFrameMs;
}

void HostTick(bool polled) {
    pace.ops++;
    if (polled) {
        bool played = FeedHookScript();   // an empty poll of the script is no wait
        pace.lastPollEmpty = !played && KeysWaiting() == 0;
        pace.emptyPolls = pace.lastPollEmpty ? pace.emptyPolls + 1 : 0;
        pace.sincePoll = 0;
        // The second empty poll: the editor waits for a key. The headless driver ends
        // its run at this poll when its script is used up.
        if (pace.emptyPolls == 2) web_idle_reached();
    } else {
        pace.sincePoll = std::min(pace.sincePoll + 1, kIdleReach);
    }
    double now = emscripten_get_now();
    if (polled && pace.emptyPolls >= 2 && StillPollDueMs() >= 0)
        SleepWhileStill(StillPollDueMs());
    else if (pace.lastPollEmpty && pace.sincePoll < kIdleReach && pace.ops >= pace.share)
        IdleFrame(now);
    else if (now >= pace.frameEnd)
        BusyFrame();
}

// The clock turns over at midnight, as the window's does, however long the page runs.
long long HostTimeOfDayMs() {
    return (startDayMs + (long long)(emscripten_get_now() - startNow)) % kDayMs;
}

// Timed waits show their frames and take no keys early; a key typed meanwhile waits
// in the queue. The wait runs on the page's steady clock, so one that ends past
// midnight lasts the time it was meant to.
void HostWaitUntil(long long ms) {
    double until = emscripten_get_now() + double(ms - HostTimeOfDayMs());
    for (;;) {
        double left = until - emscripten_get_now();
        if (left <= 0) return;
        PresentFrame(false);
        web_sleep(std::min(left, kFrameMs), 0);
    }
}

bool HostWaitFrames(int n) {
    for (int i = 0; i < n; i++) {
        PresentFrame(false);
        web_sleep(kFrameMs, 0);
    }
    pace.frameEnd = emscripten_get_now() + kFrameMs;
    return true;
}

bool HostHasDisplay() { return true; }
bool HostCloseRequested() { return false; }
void HostCloseAnswered() {}

// The page's shell (web_shell.cpp) takes keys whenever they come.
void HostShellStarted() {}
void HostShellOutput() {}
bool HostShellMayTakeKey() { return true; }
