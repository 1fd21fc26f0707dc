// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/menu_p.h"

#include "app/fenetre.h"
#include "app/globaux.h"
#include "app/navigation.h"
#include "menus/apparence.h"
#include "menus/ecran_classement.h"
#include "ui/canevas.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <string>

namespace {

// The title screen's four buttons share one size: 12 average characters of
// their font wide, one line high.
QPushButton* bouton_titre(QFrame* F1, const char* texte, int y) {
    QPushButton* b = ui::bouton(F1, texte, "Impact 40", 12, 1);
    couleurs_par_defaut(b);
    ui::placer(b, 50, y);
    return b;
}

template <typename Action>
void lier(QPushButton* b, Action action) {
    QObject::connect(b, &QPushButton::clicked, b, action);
}

// The credits' first line, then the team, one line each in capitals, every
// line but the last ending with "," and the last with ".".
const char* const texte_credits =
    "Développeurs \n"
    "L'ÉQUIPE ZENTIRO.";

}  // namespace

menu_P::menu_P()
    : F1(ui::panneau(jeu, "black")), F2(ui::panneau(jeu, "gray")), F4(ui::panneau(jeu, "gray")) {}

void menu_P::Setup_Menu() {
    // Title screen.
    auto* fond_label = new QLabel(F1);
    if (fond) fond_label->setPixmap(*fond);
    ui::colorer(fond_label, "black");
    ui::placer(fond_label, 670, -2);

    QLabel* T_Titre = ui::etiquette(F1, "Zentiro ", "Impact 80 italic", "red", "black");
    ui::placer(T_Titre, 20, 0);

    lier(bouton_titre(F1, "Jouer", 170), [this] { Lancement_menu_pseudo(); });
    lier(bouton_titre(F1, "Classement", 284), [this] { Ecran_Scores(); });
    lier(bouton_titre(F1, "Crédits", 398), [this] { Ecran_Crédits(); });
    lier(bouton_titre(F1, "Quitter le jeu", 512), [] { arretson(); });

    // Leaderboard, read from the store now and not again.
    construire_classement(F2, [this] { Ecran_Titre(); });

    // Credits.
    QLabel* info = ui::etiquette(F4, QString::fromUtf8(texte_credits), "Impact 40");
    info->setAlignment(Qt::AlignCenter);
    // Its own background, not the panel's gray.
    couleurs_par_defaut(info);
    info->setAutoFillBackground(true);
    ui::placer(info, 460, 120);
    QPushButton* B1 = ui::bouton(F4, "Retour", "Impact 40");
    couleurs_par_defaut(B1);
    lier(B1, [this] { Ecran_Titre(); });
    ui::placer(B1, 50, 576);

    Ecran_Titre();
}

void menu_P::Ecran_Titre() {
    F2->hide();
    F4->hide();
    F1->show();
}

void menu_P::Ecran_Scores() {
    F1->hide();
    F2->show();
}

void menu_P::Ecran_Crédits() {
    F1->hide();
    F4->show();
}

void menu_P::Lancement_menu_pseudo() {
    // Deferred deletions: this runs inside the click of a button of F1. The
    // panels hold this object, which therefore lives to the end of the call.
    ui::detruire(F1);
    ui::detruire(F2);
    ui::detruire(F4);
    canvas_cible->tout_supprimer();
    aller_a_la_selection();
}

std::shared_ptr<menu_P> nouveau_menu_P() {
    auto m = std::make_shared<menu_P>();
    // Each panel's buttons call the object, so each panel keeps it.
    ui::confier(m->F1, m);
    ui::confier(m->F2, m);
    ui::confier(m->F4, m);
    return m;
}
