// The one X error the window must not die of. SDL wakes its own wait for events with a
// message sent to the window on a second connection to the X server; the server may
// take the window's destruction on the main connection before that message, and then
// answers it with BadWindow. Xlib's default handler prints that and ends the process
// with status 1 when the second connection is closed at the program's end. Such an
// error is passed over; any other goes on to the handler that was there before. SDL's
// X driver keeps a handler of its own while it runs and puts back the one it found
// before it closes its connections, so ours is set before SDL starts.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include "frontends/window/window.h"

namespace {

XErrorHandler previous = nullptr;   // Xlib's own handler, or one set before ours

int PassOverLateWakeups(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

}  // namespace

void PassOverLateWakeupErrors() {
    XErrorHandler was = XSetErrorHandler(PassOverLateWakeups);
    if (was != PassOverLateWakeups) previous = was;
}
