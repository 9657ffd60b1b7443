// Small routines the commands share: waiting for a key, clamps, waiting seconds.
#include "dialogs/dialogs.h"
#include "platform/services.h"

// Nothing runs between the polls, so nothing on the screen changes until a key comes.
std::string WaitForKey() {
    std::string key;
    while ((key = PollKeyStill(kNothingDue)).empty()) {
    }
    return key;
}

int ClampLow(int a, int b) { return a > b ? a : b; }
int ClampHigh(int a, int b) { return a < b ? a : b; }

void WaitSeconds(double n) {
    double start = SecondsSinceMidnight();
    for (;;) {
        double now = SecondsSinceMidnight();
        if (now > start + n || now < 1.0) return;
        WaitForTick();
    }
}
