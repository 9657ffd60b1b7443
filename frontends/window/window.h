// The parts of the window front end as they call each other: the SDL window and its
// frames (window_display.cpp), the events turned into keys (window_events.cpp) and
// the pacing of the emulated machine to the display refresh (window_host.cpp).
#pragma once
#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <string>

// ---- the window and its frames ----
// Starts SDL video and opens the window; false when there is no display to open it on.
bool OpenWindow();
// Sends what the display shows now when it differs from the last frame: only the
// rectangles that changed, scaled into the window.
void PresentChanges();
// The next frame sends the whole window (after a resize, an expose, full screen).
void RedrawWindow();
// Forgets the window surface, which SDL replaces when the window changes size.
void WindowResized();
void ToggleFullScreen();
// On X: a late wakeup message of SDL's to a window already gone ends nothing. Called
// before SDL starts.
void PassOverLateWakeupErrors();
// When the picture changes next by itself, with nothing drawn (blinking text and the
// text cursor), after now; the time point's max when it never does.
std::chrono::steady_clock::time_point DisplayChangesAt(std::chrono::steady_clock::time_point now);
// Milliseconds between two frames: the display's refresh, at most 60 Hz.
double FramePeriodMs();

// ---- events ----
// Handles one event: keys into the keyboard queue, window changes, close requests.
// True when it was a key or a close request, which ends a wait for input early.
bool HandleEvent(const SDL_Event& event);

// ---- host ----
// The window's close button (or the window manager) asked to close.
void RequestClose();
