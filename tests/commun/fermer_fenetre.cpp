// Asks a window to close the way a window manager does: a WM_DELETE_WINDOW
// client message, not a kill. Usage: fermer_fenetre WINDOW_ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window w = std::strtoul(argv[1], nullptr, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    // When the request left, for whoever measures how long closing takes.
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::printf("%lld%09ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec);
    XCloseDisplay(d);
    return 0;
}
