// What a front end gives the emulated machine. The platform calls these; each program
// (window, headless driver, tests) links exactly one body of them.
#pragma once
#include <string>

// Called by the platform after every drawing operation (polled = false) and before
// every key poll (polled = true). The window presents frames, reads events and paces
// itself here; the headless driver feeds its script and advances its clock.
void HostTick(bool polled);

// Milliseconds since midnight, the time of day of the machine.
long long HostTimeOfDayMs();

// Blocks until the time of day reaches ms (the headless clock jumps there). At the end
// of the day ms may pass 86400000: that is the moment as long after midnight.
void HostWaitUntil(long long ms);

// Waits for the next n frames that the display presents and answers true; false when
// the host has no frames of its own, and the wait runs on the clock instead.
bool HostWaitFrames(int n);

// True when the display can show EGA graphics.
bool HostHasDisplay();

// A request to close the window that the drawing loop has not yet answered.
bool HostCloseRequested();
void HostCloseAnswered();

// The command shell's pacing. The shell calls HostShellStarted as it starts and
// HostShellOutput whenever its program printed and after every key typed into it, and
// polls for a key only while HostShellMayTakeKey holds. The window always lets keys
// through; the headless driver holds them back until the shell has spoken and then
// been quiet for about 100 ms of real time, so a scripted run types into a shell that
// has finished answering and never ends while it prints.
void HostShellStarted();
void HostShellOutput();
bool HostShellMayTakeKey();
