#include "app/demarrage.h"

#include "app/fenetre.h"
#include "app/globaux.h"
#include "audio/sons.h"
#include "results/score.h"
#include "round/fils.h"
#include "round/reglages.h"
#include "store/classement.h"
#include "store/panne.h"
#include "ui/pont.h"
#include "ui/diag.h"
#include "ui/polices.h"

#include <QApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

#include <cstdio>
#include <cstdlib>


int demarrer_jeu() {
    ui::ouvrir();
    try {
        // A shared leaderboard when ZENTIRO_CLASSEMENT names a server (the
        // launcher fills it from the machine's settings), else the file.
        classement.ouvrir_selon(std::getenv("ZENTIRO_CLASSEMENT"), "ClassementDesJoueurs.db");
    } catch (const ErreurClassement& e) {
        signaler_panne(e);
        return 1;
    }
    remise() = remettre_resultat;
    // Before any widget: what Impact and Arial become is settled once.
    ui::resoudre_polices();
    // The style draws button faces and frames once and keeps the pictures in
    // this cache, keyed by the widget's palette. Every screen is built anew
    // with palettes of its own, so a destroyed screen's pictures are never
    // used again; under Qt's default limit they piled up to 10 MB over an
    // evening of rounds. 512 kB holds what the busiest screen draws: the
    // title's four buttons, about 80 kB each, and the one under the mouse
    // hovered and pressed.
    QPixmapCache::setCacheLimit(512);
    creer_fenetre();
    fond = new QPixmap;
    if (!fond->load("EcranTitre.png"))
        ui::signaler("image de titre illisible (EcranTitre.png)");
    demarrer_audio();
    music();
    jeu->show();
    const int code = QApplication::exec();
    // arretson scheduled the window's deletion; carry it out before leaving.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    attendre_fils();
    return code;
}

// GCC and Clang name AddressSanitizer (with its leak check) and
// ThreadSanitizer differently.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZENTIRO_FIN_COMPLETE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZENTIRO_FIN_COMPLETE 1
#endif
#endif

int terminer_jeu(int code) {
#ifdef ZENTIRO_FIN_COMPLETE
    // Sanitizer builds take the whole way out: the device closed, the
    // application and every library torn down, so that LeakSanitizer's
    // check and ThreadSanitizer's report run at exit as usual.
    couper_audio();
    return code;
#else
    // Nothing is left to save: every store write was committed at its step
    // and every round thread has stopped. What a normal exit would still do
    // (closing the audio device, which waits out SDL's drain of two
    // buffers, tearing down Qt and the libraries' globals) only delays the
    // end by some 60 to 90 ms; the kernel releases all of it at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
#endif
}
