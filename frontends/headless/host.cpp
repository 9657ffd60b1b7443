// The host of the scripted driver: one script entry per poll, a clock that moves 1 ms
// a poll and jumps to a waited-for time, and the end of the run once the script and
// its tail are used up.
#include <chrono>
#include "frontends/headless/headless.h"
#include "platform/host.h"
#include "platform/services.h"

namespace {

constexpr long long kMsPerDay = 86400000;

KeyScript script;                // the keys still to come
int tailLeft = 1;                // empty polls still granted after the script
long long clockMs = 12LL * 3600 * 1000;   // counted on past midnight
std::chrono::steady_clock::time_point lastShellOutput;

// One poll's share of the script: the next key when the queue is empty. This is the
// only place keys enter the machine.
void FeedScript() {
    if (KeysWaiting() > 0) return;
    std::string key;
    if (NextScriptEntry(script, key)) {
        PushKey(key);
        return;
    }
    if (tailLeft <= 0) throw EndOfRun{};
    tailLeft--;
}

}  // namespace

void StartHeadlessHost(const KeyScript& keys, int tailPolls, long long startMs) {
    script = keys;
    tailLeft = tailPolls;
    clockMs = startMs;
}

void HostTick(bool polled) {
    if (!polled) return;
    clockMs++;
    FeedScript();
}

long long HostTimeOfDayMs() { return clockMs % kMsPerDay; }

void HostWaitUntil(long long ms) {
    long long now = HostTimeOfDayMs();
    if (ms > now) clockMs += ms - now;
}

bool HostHasDisplay() { return true; }
bool HostCloseRequested() { return false; }
void HostCloseAnswered() {}

// The shell takes the next key only after its output has been quiet a while (real
// time: the shell's programs run on the real clock).
void HostShellOutput() { lastShellOutput = std::chrono::steady_clock::now(); }

bool HostShellMayTakeKey() {
    return std::chrono::steady_clock::now() - lastShellOutput >=
           std::chrono::milliseconds(100);
}
