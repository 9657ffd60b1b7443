// The converter's host of the emulated machine: no display, no keys, no clock of its
// own; the machine only draws and reads pictures for the editor's converters.
#include <chrono>
#include "platform/host.h"

void HostTick(bool) {}

long long HostTimeOfDayMs() {
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    return duration_cast<milliseconds>(now).count() % 86400000LL;
}

void HostWaitUntil(long long) {}
bool HostWaitFrames(int) { return false; }
bool HostHasDisplay() { return false; }
bool HostCloseRequested() { return false; }
void HostCloseAnswered() {}
void HostShellStarted() {}
void HostShellOutput() {}
bool HostShellMayTakeKey() { return false; }
