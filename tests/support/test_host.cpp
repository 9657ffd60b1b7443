// The host of the unit tests: keys from a key script, one script entry per poll, a
// clock that starts at noon and moves 1 ms a poll, and OutOfKeys once the script and
// its tail of empty polls are used up.
#include "tests/support/test_host.h"

#include <chrono>
#include <stdexcept>
#include "platform/host.h"
#include "platform/keyscript.h"
#include "platform/machine.h"
#include "platform/services.h"

namespace {

constexpr long long kMsPerDay = 86400000;
constexpr long long kNoon = 12LL * 3600 * 1000;

KeyScript script;             // the keys still to come
int tailPolls = 50;           // empty polls granted after the script
int tailLeft = 50;            // of those, not yet used
long polls = 0;               // polls since StartTestMachine
long long clockMs = kNoon;    // the machine's clock, counted on past midnight
bool hasDisplay = true;
bool closeRequested = false;
std::chrono::steady_clock::time_point lastShellOutput;

void AppendScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseKeyScript(text, steps, error)) throw std::invalid_argument(error);
    script.steps.insert(script.steps.end(), steps.begin(), steps.end());
}

// One poll's share of the script: a key when the queue is empty, else nothing.
void FeedScript() {
    if (KeysWaiting() > 0) return;
    std::string key;
    if (NextScriptEntry(script, key)) {
        PushKey(key);
        return;
    }
    if (tailLeft <= 0) throw OutOfKeys{};
    tailLeft--;
}

}  // namespace

void HostTick(bool polled) {
    if (!polled) return;
    polls++;
    clockMs++;
    FeedScript();
}

long long HostTimeOfDayMs() { return clockMs % kMsPerDay; }

void HostWaitUntil(long long ms) {
    long long now = HostTimeOfDayMs();
    if (ms > now) clockMs += ms - now;
}

bool HostHasDisplay() { return hasDisplay; }
bool HostCloseRequested() { return closeRequested; }
void HostCloseAnswered() { closeRequested = false; }

// As in the headless driver: the shell takes a key after 100 ms of quiet output.
void HostShellOutput() { lastShellOutput = std::chrono::steady_clock::now(); }

bool HostShellMayTakeKey() {
    return std::chrono::steady_clock::now() - lastShellOutput >=
           std::chrono::milliseconds(100);
}

void StartTestMachine(const std::string& text, int tail) {
    ResetMachine();
    FlushKeyboard();
    CloseAllFiles();
    Randomize(0);
    script = KeyScript{};
    tailPolls = tailLeft = tail;
    polls = 0;
    clockMs = kNoon;
    hasDisplay = true;
    closeRequested = false;
    AppendScript(text);
}

void AddTestKeys(const std::string& text) {
    AppendScript(text);
    tailLeft = tailPolls;
}

long TestPolls() { return polls; }
long long TestClockMs() { return HostTimeOfDayMs(); }
void SetTestClockMs(long long ms) { clockMs = ms; }
void SetTestHasDisplay(bool has) { hasDisplay = has; }
void RequestTestClose() { closeRequested = true; }
