// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demarrage.h"

#include "app/fenetre.h"
#include "app/navigation.h"
#include "app/globaux.h"
#include "audio/sons.h"
#include "results/historique.h"
#include "results/score.h"
#include "round/fils.h"
#include "round/reglages.h"
#include "store/classement.h"
#include "store/panne.h"
#include "systeme/bibliotheques.h"
#include "systeme/bureau.h"
#include "systeme/diag.h"
#include "systeme/premiere_image.h"
#include "ui/polices.h"
#include "ui/pont.h"

#include <QApplication>
#include <QImage>
#include <QDir>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

#include <cstdlib>
#include <future>

int demarrer_jeu() {
    ui::ouvrir();
    // The title picture, then the icon, are decoded on a thread of their
    // own while this one opens the store and builds the window and the
    // title menu; only making screen pictures of them must be done here.
    // The title menu needs the picture, only the shown window the icon.
    std::promise<QImage> titre_promis;
    std::future<QImage> titre = titre_promis.get_future();
    auto icones = std::async(std::launch::async, [promesse = std::move(titre_promis)]() mutable {
        QImage image;
        image.load("EcranTitre.png");
        promesse.set_value(std::move(image));
        return systeme::lire_icones();
    });
    // A shared leaderboard when ZENTIRO_CLASSEMENT names a server (the
    // launcher fills it from the machine's settings), else the file.
    const char* serveur = std::getenv("ZENTIRO_CLASSEMENT");
    try {
        classement.ouvrir_selon(serveur, "ClassementDesJoueurs.db");
    } catch (const ErreurClassement& e) {
        signaler_panne(e);
        // What the player can do differs: a server is the administrator's,
        // a file is the player's own.
        const bool partage = serveur && *serveur;
        systeme::avertir_bureau(std::string("Zentiro : ") + e.what(),
                           partage ? std::string("Le classement partagé ne répond pas : prévenez "
                                                 "la personne qui gère le serveur, puis relancez "
                                                 "le jeu.")
                                   : "Remettez une sauvegarde de ClassementDesJoueurs.db dans " +
                                         QDir::currentPath().toStdString() +
                                         ", ou supprimez ce fichier pour repartir d'une base "
                                         "vide, puis relancez le jeu.");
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
    const QImage decodee = titre.get();
    if (decodee.isNull())
        systeme::signaler("image de titre illisible (EcranTitre.png)");
    else
        fond->convertFromImage(decodee);
    start_Menu();
    systeme::donner_identite(jeu, icones.get());
    jeu->show();
    // The audio (SDL2 and SDL2_mixer with their decoders, some forty
    // libraries to load, the device, the two cues) is the largest part of
    // the start that the first frame does not need. It comes up on a thread
    // once the title's first frame is out, so that it does not compete with
    // it for the processor (nor for the loader, nor for the display server
    // on a machine with few cores). The title music is asked for now, with
    // the title, and starts as soon as the audio is open. Nobody waits for
    // that thread: a bus that does not answer can hold SDL's start for many
    // seconds, and the close must not wait for it.
    jouer_musique();
    systeme::apres_premiere_image(jeu, [] { demarrer_audio_en_fond(); });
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

#ifdef ZENTIRO_COUVERTURE
extern "C" void __gcov_dump();
#endif

int terminer_jeu(int code) {
    // Every round thread has stopped: the connection is closed on every way
    // out, which folds a write-ahead log another program may have switched
    // the file to back into the file itself. A copy of the file alone, the
    // game closed, then holds every round.
    classement.fermer();
    fermer_historique();
    // The prints still waiting are written if the reader takes them at
    // once; the game does not wait for a reader that does not.
    systeme::finir_traces();
#ifdef ZENTIRO_COUVERTURE
    // The fast way out below skips the exit handlers that write the
    // coverage counters.
    __gcov_dump();
#endif
#ifdef ZENTIRO_FIN_COMPLETE
    // Sanitizer builds take the whole way out: the device closed, the
    // application and every library torn down, so that LeakSanitizer's
    // check and ThreadSanitizer's report run at exit as usual.
    systeme::garder_bibliotheques_chargees();
    if (couper_audio()) return code;
    // Unless the audio's start is still held up by a message bus: it then
    // keeps libdbus's lock, which the toolkit's own teardown would wait for
    // as long. That way out is the quick one, unchecked: checked before the
    // teardown, the font library's cache, which holds its pointers as
    // offsets, would look leaked.
    std::_Exit(code);
#else
    // Nothing is left to save: every store write was committed at its step
    // and every round thread has stopped. What a normal exit would still do
    // (closing the audio device, which waits out SDL's drain of two
    // buffers, tearing down Qt and the libraries' globals) only delays the
    // end by some 60 to 90 ms; the kernel releases all of it at once.
    std::_Exit(code);
#endif
}
