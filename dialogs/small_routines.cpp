// Small routines the commands share: waiting for a key, clamps, waiting seconds.
#include "dialogs/dialogs.h"
#include "platform/services.h"

std::string WaitForKey() {
    std::string key;
    while ((key = PollKey()).empty()) {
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
