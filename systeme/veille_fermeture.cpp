// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/veille_fermeture.h"

#include "systeme/bibliotheques.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

// Last: Xlib defines macros (Bool, Status, None…) that other headers use as
// names.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#define ZENTIRO_FONCTIONS_X(F)                                                            \
    F(XOpenDisplay) F(XCloseDisplay) F(XInternAtom) F(XSync) F(XFree) F(XQueryExtension) \
    F(XRecordQueryVersion) F(XRecordAllocRange) F(XRecordCreateContext)                 \
    F(XRecordEnableContextAsync) F(XRecordProcessReplies) F(XRecordDisableContext)       \
    F(XRecordFreeContext) F(XRecordFreeData) F(XSetIOErrorHandler) F(XSetIOErrorExitHandler)

namespace x {
ZENTIRO_FONCTIONS_X(ZENTIRO_DECLARER_FONCTION)
ZENTIRO_FONCTIONS_X(ZENTIRO_DEFINIR_FONCTION)

namespace {

ZENTIRO_NOTE_DLOPEN(note_x11, R"([{"feature":"close-watch","description":"Window manager's close seen while the game waits on its store","priority":"recommended","soname":["libX11.so.6"]}])")
ZENTIRO_NOTE_DLOPEN(note_xtst, R"([{"feature":"close-watch","description":"Window manager's close seen while the game waits on its store","priority":"recommended","soname":["libXtst.so.6"]}])")

// Xlib's functions are found on libX11's handle, RECORD's on libXtst's.
bool trouver(const std::vector<void*>& poignees, std::string& raison) {
    ZENTIRO_FONCTIONS_X(ZENTIRO_TROUVER_FONCTION)
    return true;
}

}  // namespace

// Loaded on the watch's thread once the first frame is out: the game's own
// start never waits for them.
bool charger() {
    static systeme::Chargement chargement;
    std::string erreur;
    return systeme::charger_une_fois(chargement, {"libX11.so.6", "libXtst.so.6"}, trouver, erreur);
}
}  // namespace x

namespace systeme {

namespace {

struct Veille {
    unsigned long fenetre = 0;
    std::function<void()> fermer;
    unsigned long protocoles = 0, suppression = 0;
    bool vue = false;
    // Written to once by arreter_veille: the thread's poll wakes on it.
    int arret[2] = {-1, -1};
    std::thread fil;
};

std::mutex verrou;
Veille* veille = nullptr;

// A copy of one event delivered to the game's client, as the server wrote
// it to that client: 32 bytes, its type first (the top bit set when another
// client sent it, as a window manager does). A ClientMessage holds the
// window at byte 4, its own type at byte 8 and, in the 32-bit form, the
// protocol's atom at byte 12.
void recu(XPointer p, XRecordInterceptData* d) {
    auto& v = *reinterpret_cast<Veille*>(p);
    if (d->category == XRecordFromServer && d->data_len * 4 >= 32) {
        const unsigned char* o = d->data;
        std::uint32_t fenetre, type, protocole;
        std::memcpy(&fenetre, o + 4, 4);
        std::memcpy(&type, o + 8, 4);
        std::memcpy(&protocole, o + 12, 4);
        if ((o[0] & 0x7f) == ClientMessage && o[1] == 32 && fenetre == v.fenetre &&
            type == v.protocoles && protocole == v.suppression && !v.vue) {
            v.vue = true;
            v.fermer();
        }
    }
    x::XRecordFreeData(d);
}

// The end of the X server, as the watch's connections meet it: Xlib would
// write its own line and call exit() from the watch's thread, running the
// program's destructors there while the main thread runs on (the game then
// died on an abort). Here the watch's connections just stop; the game's own
// connection (Qt's) ends the game with its one line and status 1 from the
// main thread. Xlib's handler is the process's: any other connection ends
// the program as Xlib's own would, without the line.
int serveur_x_parti(Display*) { return 0; }
void connexion_x_perdue(Display*, void*) {}

Display* ouvrir() {
    Display* d = x::XOpenDisplay(nullptr);
    if (d) x::XSetIOErrorExitHandler(d, connexion_x_perdue, nullptr);
    return d;
}

// The watch's thread: two connections, one to set the recording up, one
// that receives it; then it waits on the second until arreter_veille.
void veiller(Veille& v) {
    if (!x::charger()) return;
    x::XSetIOErrorHandler(serveur_x_parti);
    Display* controle = ouvrir();
    Display* donnees = controle ? ouvrir() : nullptr;
    XRecordContext contexte = 0;
    // Asked first: without RECORD, Xlib's version query writes its own
    // complaint to stderr.
    int code = 0, evenement = 0, erreur = 0, majeure = 0, mineure = 0;
    if (donnees && x::XQueryExtension(controle, "RECORD", &code, &evenement, &erreur) &&
        x::XRecordQueryVersion(controle, &majeure, &mineure)) {
        v.protocoles = x::XInternAtom(controle, "WM_PROTOCOLS", False);
        v.suppression = x::XInternAtom(controle, "WM_DELETE_WINDOW", False);
        // Only what the server delivers to the client that owns the window,
        // and of that only client messages: a few events in a whole game.
        XRecordRange* plage = x::XRecordAllocRange();
        if (plage) {
            plage->delivered_events.first = ClientMessage;
            plage->delivered_events.last = ClientMessage;
            XRecordClientSpec client = v.fenetre;
            contexte = x::XRecordCreateContext(controle, 0, &client, 1, &plage, 1);
            x::XFree(plage);
            x::XSync(controle, False);
        }
    }
    if (contexte && x::XRecordEnableContextAsync(donnees, contexte, recu, reinterpret_cast<XPointer>(&v))) {
        pollfd attente[2] = {{ConnectionNumber(donnees), POLLIN, 0}, {v.arret[0], POLLIN, 0}};
        for (;;) {
            x::XRecordProcessReplies(donnees);
            if (::poll(attente, 2, -1) < 0) continue;
            if (attente[1].revents) break;
            if (attente[0].revents & (POLLERR | POLLHUP)) break;
        }
        x::XRecordDisableContext(controle, contexte);
        x::XSync(controle, False);
    }
    if (contexte) x::XRecordFreeContext(controle, contexte);
    if (donnees) x::XCloseDisplay(donnees);
    if (controle) x::XCloseDisplay(controle);
}

}  // namespace

void veiller_fermeture(unsigned long fenetre, std::function<void()> fermer) {
    std::lock_guard l(verrou);
    if (veille) return;
    auto* v = new Veille;
    v->fenetre = fenetre;
    v->fermer = std::move(fermer);
    if (::pipe(v->arret) != 0) {
        delete v;
        return;
    }
    veille = v;
    v->fil = std::thread([v] { veiller(*v); });
}

void arreter_veille() {
    std::lock_guard l(verrou);
    if (!veille) return;
    const char c = 0;
    (void)!::write(veille->arret[1], &c, 1);
    veille->fil.join();
    ::close(veille->arret[0]);
    ::close(veille->arret[1]);
    delete veille;
    veille = nullptr;
}

}  // namespace systeme
