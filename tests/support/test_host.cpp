// The host of the unit tests: keys from a key script, one script entry per poll, a
// clock that starts at noon and moves 1 ms a poll, and OutOfKeys once the script and
// its tail of empty polls are used up.
#include "tests/support/test_host.h"

#include <stdexcept>
#include "platform/host.h"
#include "platform/keyscript.h"
#include "platform/machine.h"
#include "platform/scripted_machine.h"
#include "platform/services.h"

namespace {

constexpr long long kNoon = 12LL * 3600 * 1000;

bool hasDisplay = true;
bool closeRequested = false;
void (*drawingWatch)() = nullptr;

// The text checked whole first, as the driver checks its script file.
ScriptText Checked(const std::string& text) {
    ScriptText check = ScriptOfString(text);
    std::string error;
    if (!CheckScriptText(check, error)) throw std::invalid_argument(error);
    return ScriptOfString(text);
}

}  // namespace

void HostTick(bool polled) {
    if (!polled && drawingWatch) drawingWatch();
    if (polled && !ScriptPoll()) throw OutOfKeys{};
}

long long HostTimeOfDayMs() { return ScriptTimeOfDayMs(); }
void HostWaitUntil(long long ms) { ScriptWaitUntil(ms); }
bool HostWaitFrames(int) { return false; }
bool HostHasDisplay() { return hasDisplay; }
bool HostCloseRequested() { return closeRequested; }
void HostCloseAnswered() { closeRequested = false; }
void HostShellStarted() { ScriptShellStarted(); }
void HostShellOutput() { ScriptShellOutput(); }
bool HostShellMayTakeKey() { return ScriptShellMayTakeKey(); }

void StartTestMachine(const std::string& text, int tail) {
    ResetMachine();
    FlushKeyboard();
    CloseAllFiles();
    Randomize(0);
    hasDisplay = true;
    closeRequested = false;
    drawingWatch = nullptr;
    KeyScript script;
    script.texts.push_back(Checked(text));
    StartScript(std::move(script), tail, kNoon);
}

void AddTestKeys(const std::string& text) { AppendScript(Checked(text)); }

long TestPolls() { return ScriptPolls(); }
long long TestClockMs() { return HostTimeOfDayMs(); }
void SetTestClockMs(long long ms) { ScriptSetClockMs(ms); }
void SetTestHasDisplay(bool has) { hasDisplay = has; }
void RequestTestClose() { closeRequested = true; }
void SetTestDrawingWatch(void (*watch)()) { drawingWatch = watch; }
