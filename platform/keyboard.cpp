// The keyboard queue of the emulated machine: front ends push key strings, the
// editor polls them one at a time, telling the host when its wait draws nothing.
#include <deque>
#include "platform/host.h"
#include "platform/services.h"

namespace {
std::deque<std::string> keyQueue;   // keys typed and not yet read
long long stillDueMs = -1;          // the due moment of the still poll being made
}

std::string PollKey() {
    HostTick(true);
    if (keyQueue.empty()) return "";
    std::string key = keyQueue.front();
    keyQueue.pop_front();
    return key;
}

std::string PollKeyStill(long long dueMs) {
    stillDueMs = dueMs;
    std::string key = PollKey();
    stillDueMs = -1;
    return key;
}

long long StillPollDueMs() { return stillDueMs; }

void FlushKeyboard() { keyQueue.clear(); }

void PushKey(const std::string& key) {
    if (!key.empty()) keyQueue.push_back(key);
}

int KeysWaiting() { return int(keyQueue.size()); }
