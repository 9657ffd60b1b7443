// The host of the asset generators: a machine without a front end, with no keys and a
// clock that stands still, so the pictures come out the same on every build.
#include "platform/host.h"

void HostTick(bool) {}
long long HostTimeOfDayMs() { return 0; }
void HostWaitUntil(long long) {}
bool HostWaitFrames(int) { return false; }
bool HostHasDisplay() { return true; }
bool HostCloseRequested() { return false; }
void HostCloseAnswered() {}
void HostShellOutput() {}
bool HostShellMayTakeKey() { return true; }
