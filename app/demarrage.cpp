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
#include <QWidget>


int demarrer_jeu() {
    ui::ouvrir();
    try {
        classement.ouvrir("ClassementDesJoueurs.db");
    } catch (const ErreurClassement& e) {
        signaler_panne(e);
        return 1;
    }
    remise() = remettre_resultat;
    // Before any widget: what Impact and Arial become is settled once.
    ui::resoudre_polices();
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
