// The parts of the web front end as they call each other: the page's side of the
// bridge (web_library.js), the picture handed to the canvas (web_display.cpp), the
// pacing, clock and key scripts of the host (web_host.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/keyscript.h"

// ---- the page (functions of web_library.js) ----
extern "C" {
// Shows a w x h picture of 0xAABBGGRR pixels on the canvas: its lines [y0, y1) changed.
void web_present(const uint32_t* rgba, int w, int h, int y0, int y1);
// Sleeps ms milliseconds; with wakeOnKey a key of the page (or keys of the testing
// hook) ends the sleep early. 0 yields to the page and comes back at once; 1e9 or
// more sleeps until a key.
void web_sleep(double ms, int wakeOnKey);
// The editor waits for a key and nothing is queued: the hook's idle() promises resolve.
void web_idle_reached();
// The time of day at the start in ms since midnight: the page's clock, or the time
// that ?time=HH:MM:SS in its address fixes.
double web_start_time_ms();
// The editor has ended with this status.
void web_ended(int status);
}

// ---- the display ----
// Hands the canvas what the display shows now when it differs from the last frame.
void PresentFrame(bool force);
// Milliseconds until the shown picture changes by itself (blinking text), or -1 when
// it never does.
double DisplayChangesInMs();

// ---- the host ----
// The keys of the testing hook, played one entry a poll as the headless driver plays
// its script.
void AppendHookScript(ScriptText text);
// A key of the page's keyboard; dropped when the type-ahead is full.
void DeliverKey(const std::string& key);
// True while the editor waits for a key and neither the keyboard nor the hook's
// script holds one.
bool EditorIdle();
// Starts the clock at ms since midnight.
void StartWebClock(long long startMs);
