// The host of the scripted driver: one script entry per poll, a clock that moves 1 ms
// a poll and jumps to a waited-for time, and the end of the run once the script and
// its tail are used up.
#include "frontends/headless/headless.h"
#include "platform/host.h"
#include "platform/scripted_machine.h"

void StartHeadlessHost(KeyScript keys, int tailPolls, long long startMs) {
    StartScript(std::move(keys), tailPolls, startMs);
}

void HostTick(bool polled) {
    if (polled && !ScriptPoll()) throw EndOfRun{};
}

long long HostTimeOfDayMs() { return ScriptTimeOfDayMs(); }
void HostWaitUntil(long long ms) { ScriptWaitUntil(ms); }
bool HostWaitFrames(int) { return false; }
bool HostHasDisplay() { return true; }
bool HostCloseRequested() { return false; }
void HostCloseAnswered() {}
void HostShellStarted() { ScriptShellStarted(); }
void HostShellOutput() { ScriptShellOutput(); }
bool HostShellMayTakeKey() { return ScriptShellMayTakeKey(); }
