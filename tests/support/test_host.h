// The machine's host for unit tests: keys come from a list the test sets, the clock
// starts at noon and advances 1 ms a poll, and a poll after the keys (and a short
// tail of empty polls) are used up throws OutOfKeys, so no test can hang in a loop.
#pragma once
#include <string>
#include <vector>

struct OutOfKeys {};

// Resets the machine, the keyboard, the files' channels and the clock; the keys are
// tokens as a key script writes them ("<Right*5>", "a", "<Enter>"). A script with an
// unknown token throws std::invalid_argument.
void StartTestMachine(const std::string& script = "", int tailPolls = 50);
// Appends keys to the ones still to come.
void AddTestKeys(const std::string& script);
// Polls so far, and the clock in ms since midnight.
long TestPolls();
long long TestClockMs();
void SetTestClockMs(long long ms);
void SetTestHasDisplay(bool has);
// The window's close button, pressed once (HostCloseAnswered takes it back).
void RequestTestClose();
// Called after every drawing operation while set (StartTestMachine clears it), so a
// test can follow a cursor's flicker step by step.
void SetTestDrawingWatch(void (*watch)());
