// The scripted side of the machine that the headless driver and the unit tests share:
// keys from a key script, a clock that moves 1 ms a poll, the shell's quiet time.
#include "platform/scripted_machine.h"
#include <chrono>
#include "platform/services.h"

namespace {

constexpr long long kMsPerDay = 86400000;

KeyScript script;                          // the keys still to come
int tailPolls = 1;                         // empty polls granted after the script
int tailLeft = 1;                          // of those, not yet used
long polls = 0;                            // polls since the start
long long clockMs = 12LL * 3600 * 1000;    // counted on past midnight
std::chrono::steady_clock::time_point lastShellOutput;
std::chrono::steady_clock::time_point lastShellTurn;   // a key was last allowed
bool shellSpoke = true;                    // the shell has printed since its start
// A shell that never stops printing (yes, say) still gets the next key, or the end of
// the run, after this long.
constexpr auto kLongestShellTurn = std::chrono::seconds(3);

}  // namespace

void StartScript(KeyScript keys, int tail, long long startMs) {
    script = std::move(keys);
    tailPolls = tailLeft = tail;
    polls = 0;
    clockMs = startMs;
    lastShellOutput = {};
}

void AppendScript(ScriptText text) {
    script.texts.push_back(std::move(text));
    tailLeft = tailPolls;
}

const std::string& ScriptFault() { return script.error; }

bool ScriptPoll() {
    polls++;
    clockMs++;
    if (KeysWaiting() > 0) return true;
    std::string key;
    if (NextScriptEntry(script, key)) {
        PushKey(key);
        return true;
    }
    if (tailLeft <= 0 || !script.error.empty()) return false;
    tailLeft--;
    return true;
}

long ScriptPolls() { return polls; }
long long ScriptTimeOfDayMs() { return clockMs % kMsPerDay; }
void ScriptSetClockMs(long long ms) { clockMs = ms; }

void ScriptWaitUntil(long long ms) {
    long long now = ScriptTimeOfDayMs();
    if (ms > now) clockMs += ms - now;
}

void ScriptShellStarted() {
    lastShellOutput = lastShellTurn = std::chrono::steady_clock::now();
    shellSpoke = false;
}

void ScriptShellOutput() {
    lastShellOutput = std::chrono::steady_clock::now();
    shellSpoke = true;
}

bool ScriptShellMayTakeKey() {
    auto now = std::chrono::steady_clock::now();
    bool quiet = now - lastShellOutput >= std::chrono::milliseconds(shellSpoke ? 100 : 2000);
    if (!quiet && now - lastShellTurn < kLongestShellTurn) return false;
    lastShellTurn = now;
    return true;
}
