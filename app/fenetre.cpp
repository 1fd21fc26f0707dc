// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fenetre.h"

#include "app/globaux.h"
#include "audio/sons.h"
#include "systeme/entrees.h"
#include "ui/canevas.h"
#include "ui/ecran.h"
#include "ui/pont.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

QWidget* jeu = nullptr;
ui::Canevas* canvas_cible = nullptr;
QPixmap* fond = nullptr;
QLabel* nom_joueur = nullptr;
int rectangle = 0;

namespace {
// The window manager's close request does not close the window by itself:
// it goes through the same shut-down as "Quitter le jeu".
class FenetreJeu : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        arretson();
    }
};
}  // namespace

void creer_fenetre() {
    jeu = new FenetreJeu;
    jeu->setWindowTitle("Zentiro");
    jeu->setFixedSize(ui::largeur_ecran, ui::hauteur_ecran);
    canvas_cible = new ui::Canevas(jeu, "white", ui::largeur_ecran, ui::hauteur_ecran);
}

void arretson() {
    if (!jeu) return;
    // Input queued behind the close request is still delivered; no screen
    // may react to it once the window is gone.
    systeme::couper_entrees();
    // Silence at once; the device itself is closed when the process ends.
    couper_son();
    ui::fermer();
    QWidget* fenetre = jeu;
    jeu = nullptr;
    canvas_cible = nullptr;
    nom_joueur = nullptr;
    fenetre->hide();
    // Deferred: "Quitter le jeu" is a button inside the window itself.
    fenetre->deleteLater();
    QCoreApplication::quit();
}
