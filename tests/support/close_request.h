// The window manager's close button for the window tests: the close request
// (WM_DELETE_WINDOW) sent to a window of an X display, as a window manager sends it.
#pragma once
#include <string>

// False when the test build has no X library or the display can not be opened.
bool SendCloseRequest(const std::string& display, unsigned long window);
