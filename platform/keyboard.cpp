// The keyboard queue of the emulated machine: front ends push key strings, the
// editor polls them one at a time.
#include <deque>
#include "platform/host.h"
#include "platform/services.h"

namespace {
std::deque<std::string> keyQueue;   // keys typed and not yet read
}

std::string PollKey() {
    HostTick(true);
    if (keyQueue.empty()) return "";
    std::string key = keyQueue.front();
    keyQueue.pop_front();
    return key;
}

void FlushKeyboard() { keyQueue.clear(); }

void PushKey(const std::string& key) {
    if (!key.empty()) keyQueue.push_back(key);
}

int KeysWaiting() { return int(keyQueue.size()); }
