// SPDX-License-Identifier: GPL-3.0-or-later
// Times one round from outside, as a player sees it: from the first frame
// that shows the green countdown to the first frame that shows the red
// "TEMPS ÉCOULÉ" (13 s by the round's schedule). Nothing runs inside the
// game: a small strip around the play canvas's centre is read back from the
// X server every millisecond, so each edge is caught within about a
// millisecond plus one read.
//
//   manche_chrono WINDOW [LIMIT_S]
//   manche_chrono --capture
//
// WINDOW is the game's window id. Waits at most LIMIT_S seconds (default
// 60) for both edges. Prints "duree S rapport R lectures N pas_max_ms M
// incertitude_ms A B": the time between the edges, its ratio to 13 s, how
// many reads were made, the longest gap between two reads, and for each
// edge how long before its read the frame may have come (from the request
// of the read before): a busy machine that holds the reader back shows
// there.
//
// With --capture, reads the whole screen again and again without pause
// until killed, as a screen recorder does: the load the round is timed
// under, on the X server and the processor.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The numbers and "TEMPS ÉCOULÉ" are centred on (640, 360) of the play
// canvas, which fills the window from its top-left corner. A strip across
// the centre crosses the strokes of every digit and of the words.
constexpr int largeur = 240, hauteur = 24;
constexpr int gauche = 640 - largeur / 2, haut = 360 - hauteur / 2;
constexpr unsigned long vert = 0x39a912, rouge = 0xff0000;
constexpr double prevu_s = 13.0;

double maintenant_s() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// True when a pixel of the strip has exactly that colour: glyphs are
// smoothed at their edges, but their insides have the text's own colour.
bool montre(XImage* im, unsigned long couleur) {
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            if ((XGetPixel(im, x, y) & 0xffffff) == couleur) return true;
    return false;
}

// Grabs the whole screen, over and over.
[[noreturn]] void capturer(Display* ecran) {
    const Window racine = DefaultRootWindow(ecran);
    XWindowAttributes a;
    XGetWindowAttributes(ecran, racine, &a);
    for (;;) {
        if (XImage* im = XGetImage(ecran, racine, 0, 0, unsigned(a.width), unsigned(a.height),
                                   AllPlanes, ZPixmap))
            XDestroyImage(im);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : manche_chrono FENETRE [LIMITE_S] | --capture\n");
        return 2;
    }
    Display* ecran = XOpenDisplay(nullptr);
    if (!ecran) {
        std::fprintf(stderr, "manche_chrono : pas d'écran X\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--capture") == 0) capturer(ecran);
    const Window fenetre = std::strtoul(argv[1], nullptr, 0);
    const double limite = argc > 2 ? std::atof(argv[2]) : 60.0;
    const double fin_limite = maintenant_s() + limite;
    double debut = 0, fin = 0, precedente = 0, demande_precedente = 0, pas_max = 0;
    double incertitude_debut = 0, incertitude_fin = 0;
    long lectures = 0;
    // A countdown already up at the first read may have come at any time
    // since the start.
    demande_precedente = maintenant_s();
    timespec prochaine;
    clock_gettime(CLOCK_MONOTONIC, &prochaine);
    while (!fin) {
        const double demande = maintenant_s();
        XImage* im = XGetImage(ecran, fenetre, gauche, haut, largeur, hauteur, AllPlanes, ZPixmap);
        const double t = maintenant_s();
        if (!im) {
            std::fprintf(stderr, "manche_chrono : fenêtre illisible\n");
            return 1;
        }
        if (precedente && debut && t - precedente > pas_max) pas_max = t - precedente;
        precedente = t;
        ++lectures;
        if (!debut && montre(im, vert)) {
            debut = t;
            incertitude_debut = t - demande_precedente;
        } else if (debut && montre(im, rouge)) {
            fin = t;
            incertitude_fin = t - demande_precedente;
        }
        demande_precedente = demande;
        XDestroyImage(im);
        if (t > fin_limite) {
            std::fprintf(stderr, "manche_chrono : %s jamais vu\n",
                         debut ? "« TEMPS ÉCOULÉ »" : "le compte à rebours");
            return 1;
        }
        // One read a millisecond, on a fixed schedule; a late read does not
        // push the later ones back.
        prochaine.tv_nsec += 1000000;
        if (prochaine.tv_nsec >= 1000000000) {
            prochaine.tv_nsec -= 1000000000;
            ++prochaine.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &prochaine, nullptr);
    }
    std::printf("duree %.4f rapport %.5f lectures %ld pas_max_ms %.2f incertitude_ms %.2f %.2f\n",
                fin - debut, (fin - debut) / prevu_s, lectures, pas_max * 1e3,
                incertitude_debut * 1e3, incertitude_fin * 1e3);
    XCloseDisplay(ecran);
    return 0;
}
