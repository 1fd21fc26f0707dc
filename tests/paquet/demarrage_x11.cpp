// SPDX-License-Identifier: GPL-3.0-or-later
// Listens on the root window of $DISPLAY, as a desktop's launcher does, for
// start-up notification messages, and prints each one whole on its own
// line as soon as it is complete ("remove: ID=…", "new: …").
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    const Atom debut = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom suite = XInternAtom(d, "_NET_STARTUP_INFO", False);
    XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
    XSync(d, False);
    // Told on stdout once listening, so that a test starts nothing before.
    std::printf("pret\n");
    std::fflush(stdout);
    // Messages come in pieces of 20 bytes, each piece naming its sender.
    std::map<Window, std::string> en_cours;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage || e.xclient.format != 8) continue;
        if (e.xclient.message_type == debut)
            en_cours[e.xclient.window].clear();
        else if (e.xclient.message_type != suite)
            continue;
        std::string& m = en_cours[e.xclient.window];
        const char* morceau = e.xclient.data.b;
        const std::size_t n = strnlen(morceau, 20);
        m.append(morceau, n);
        if (n < 20) {
            std::printf("%s\n", m.c_str());
            std::fflush(stdout);
            en_cours.erase(e.xclient.window);
        }
    }
}
