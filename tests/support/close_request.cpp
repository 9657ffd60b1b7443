// The close request of a window manager, sent with Xlib where the tests are built with
// it; Xlib's names stay in this file.
#include "tests/support/close_request.h"
#ifdef PIXMONGER_TEST_X11
#include <X11/Xlib.h>
#endif

bool SendCloseRequest(const std::string& display, unsigned long window) {
#ifdef PIXMONGER_TEST_X11
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(d, window, False, NoEventMask, &event) != 0;
    XCloseDisplay(d);   // sends what is queued
    return sent;
#else
    (void)display, (void)window;
    return false;
#endif
}
