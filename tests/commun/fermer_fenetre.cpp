// SPDX-License-Identifier: GPL-3.0-or-later
// Asks a window to close the way a window manager does: a WM_DELETE_WINDOW
// client message, not a kill. Usage: fermer_fenetre WINDOW_ID [X Y]
// With X Y (screen coordinates), a real left click there leaves in the same
// flush as the close request, as when a player clicks at the very moment the
// task bar or Alt+F4 closes the game: the game receives both together.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOW_ID [X Y]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window w = std::strtoul(argv[1], nullptr, 0);
    if (argc == 4) {
        // Moved first and flushed, so that only the press and release travel
        // with the close request.
        XTestFakeMotionEvent(d, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XSync(d, False);
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    if (argc == 4) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
    }
    XFlush(d);
    // When the request left, for whoever measures how long closing takes.
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::printf("%lld%09ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec);
    XCloseDisplay(d);
    return 0;
}
