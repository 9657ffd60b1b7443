// The scripted side of the machine that the headless driver and the unit tests share:
// keys fed from a key script one entry a poll, a clock that moves 1 ms a poll and
// jumps to a waited-for time, and the shell's quiet time on the real clock.
#pragma once
#include "platform/keyscript.h"

// Starts afresh: the script to play, the empty polls granted after it, the clock.
void StartScript(KeyScript script, int tailPolls, long long startMs);
// Appends a text to the keys still to come and grants a fresh tail.
void AppendScript(ScriptText text);
// The fault met in a text of the script while playing it ("" when none): the run
// ends there, as if the script were used up.
const std::string& ScriptFault();
// One poll's share: the next key into the queue when it is empty. False when the
// script and its tail are used up, which ends the run.
bool ScriptPoll();
long ScriptPolls();                                // polls since the start
long long ScriptTimeOfDayMs();
void ScriptSetClockMs(long long ms);
void ScriptWaitUntil(long long ms);
// The shell takes the next key only once it has printed something (or 2 s after its
// start, for a shell that says nothing) and then ~100 ms of real time passed without
// output; a shell that keeps printing gets the next key (or the end of the run) 3 s
// after the last one all the same.
void ScriptShellStarted();
void ScriptShellOutput();
bool ScriptShellMayTakeKey();
