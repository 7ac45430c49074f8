// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart from the Qt code: Xlib's macros (None, Bool, Status) clash with
// Qt's names.
#include <QString>

#include <X11/Xlib.h>

namespace e2e {

bool sendCloseRequest(const QString& display, unsigned long window) {
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

}  // namespace e2e
