#include "app/demarrage.h"

#include "app/fenetre.h"
#include "app/globaux.h"
#include "audio/sons.h"
#include "results/score.h"
#include "round/reglages.h"
#include "store/classement.h"
#include "ui/pont.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <iostream>

int demarrer_jeu() {
    ui::ouvrir();
    try {
        classement.ouvrir("ClassementDesJoueurs.db");
    } catch (const ErreurClassement& e) {
        std::cerr << "Zentiro : " << e.what() << std::endl;
        return 1;
    }
    remise() = remettre_resultat;
    creer_fenetre();
    fond = new QPixmap;
    if (!fond->load("EcranTitre.png"))
        std::cerr << "Zentiro : image de titre illisible (EcranTitre.png)" << std::endl;
    demarrer_audio();
    music();
    jeu->show();
    const int code = QApplication::exec();
    // arretson scheduled the window's deletion; carry it out before leaving.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::attendre_fils();
    return code;
}
