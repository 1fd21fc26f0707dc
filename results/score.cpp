// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/score.h"

#include "app/globaux.h"
#include "app/navigation.h"
#include "results/calcul.h"
#include "results/historique.h"
#include "results/parcours.h"
#include "results/record.h"
#include "store/classement.h"
#include "store/panne.h"
#include "store/valeur.h"
#include "systeme/diag.h"
#include "systeme/fermeture.h"
#include "ui/canevas.h"
#include "ui/ecran.h"
#include "ui/pont.h"
#include "ui/texte.h"
#include "ui/widgets.h"

#include <QFrame>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Entries of the click path drawn per trip to the UI thread: a long log does
// not cost one round trip per item, and the UI thread still answers presses
// between two slices.
constexpr std::size_t tranche_parcours = 500;

}  // namespace

score::score(std::string Pseudo_, int hit_, int miss_, JournalClics perfs_)
    : hit(hit_), miss(miss_), Pseudo(std::move(Pseudo_)), perfs(std::move(perfs_)) {
    // One trip: the results screen is shown at once, empty, and its
    // buttons wait unplaced until the texts are drawn.
    ui::sur_ui([this] {
        F1 = ui::panneau(jeu, "gray");
        F1->raise();
        F1->show();
        F2 = ui::panneau(jeu, "gray");
        C1 = new ui::Canevas(F1, "white", ui::largeur_ecran, ui::hauteur_ecran);
        C1->show();
        C2 = new ui::Canevas(F2, "white", ui::largeur_ecran, ui::hauteur_ecran);
        C2->show();
        B1 = ui::bouton(F1, "Rejouer", "Arial 50");
        B2 = ui::bouton(F1, "Détails", "Arial 50");
        B3 = ui::bouton(F1, "Menu", "Arial 50");
        B4 = ui::bouton(F2, "Retour", "Arial 20");
        // The buttons call this object; the panels keep it alive from the
        // moment the buttons can be pressed (set-up step 2).
        QObject::connect(B1, &QPushButton::clicked, B1, [this] { rejoue(); });
        QObject::connect(B2, &QPushButton::clicked, B2, [this] { visionage_de_perfs(); });
        QObject::connect(B3, &QPushButton::clicked, B3, [this] { quitter(); });
        QObject::connect(B4, &QPushButton::clicked, B4, [this] { affichage_du_score(); });
    });
}

void score::calcul_vitesse_HPS() {
    const double HPS = calcul_hps(hit);
    systeme::diag(texte_reel(HPS));
    calcul_du_score(HPS);
}

void score::calcul_du_score(double HPS) {
    // The malus itself only serves the diagnostic line; the score takes
    // its own square root in the fixed order of operations.
    const double malus = std::sqrt(static_cast<double>(miss));
    const double total = calcul_score(hit, miss, HPS);
    systeme::diag(std::to_string(hit) + " " + std::to_string(miss));
    systeme::diag(std::to_string(hit) + " " + std::to_string(static_cast<long long>(malus)));
    setup_ecrans(total, HPS);
}

bool score::sur_ecrans(const std::function<void()>& f) {
    return ui::sur_ui([&] {
        if (!detruits_ && F1) f();
    });
}

void score::setup_ecrans(double total, double HPS) {
    // 1. The five result texts, title first, score last.
    if (!sur_ecrans([&] {
            C1->texte(ui::centre_x, 50, ui::qtexte("Résultats de " + Pseudo + " :"), "Arial 50", "#000000");
            C1->texte(ui::centre_x, 150, ui::qtexte("Cibles touchées : " + std::to_string(hit)), "Arial 25",
                      "#09a509");
            C1->texte(ui::centre_x, 250, ui::qtexte("Cibles ratées : " + std::to_string(miss)), "Arial 25",
                      "#da1c1c");
            C1->texte(ui::centre_x, 350, ui::qtexte(texte_reel(HPS) + " Cibles touchées par secondes"), "Arial 25",
                      "#fb8007");
            C1->texte(ui::centre_x, 450, ui::qtexte("Score Total : " + texte_reel(total)), "Arial 30", "#0017ff");
        }))
        return;

    // 2. The three buttons; from here on the player can leave the screen,
    // so from here on the panels must keep this object alive.
    if (!sur_ecrans([&] {
            if (auto moi = weak_from_this().lock()) {
                ui::confier(F1, moi);
                ui::confier(F2, moi);
            }
            ui::placer(B1, 500, 550);
            ui::placer(B2, 50, 550);
            ui::placer(B3, 950, 550);
        }))
        return;

    // 3. The record step. It runs to its end even when the screens are gone,
    // so the round is recorded; only a closed window abandons it.
    if (systeme::ferme()) return;
    bool nouveau_record = false;
    const std::string temps = chronologie.texte();
    try {
        nouveau_record = etape_record(cursor, Pseudo, hit, miss, HPS, total, temps);
    } catch (const IssueInconnue& e) {
        // The server got the round and its answer never came: the round may
        // well be on the board, which the next title screen shows.
        signaler_panne(e, "score peut-être enregistré : ");
    } catch (const ErreurClassement& e) {
        // The round stays on screen and the game goes on; the player only
        // loses this round's place in the leaderboard.
        signaler_panne(e, "score non enregistré : ");
    }
    etape_historique(Pseudo, hit, miss, HPS, total, nouveau_record, temps);
    if (nouveau_record &&
        !sur_ecrans([&] { C1->texte(ui::centre_x, 95, "NOUVEAU RECORD !", "Arial 30 bold", "#f700ff"); }))
        return;

    // 4. "Retour" on the click-path screen.
    if (!sur_ecrans([&] { ui::placer(B4, 1150, 650); })) return;

    // 5. The click path.
    if (!trace_du_parcours()) return;

    // 6. The results screen is the one shown when the set-up ends.
    if (!sur_ecrans([&] { affichage_du_score(); })) return;

    // 7. The history's housekeeping, which the history step left to a
    // moment when the player waits on nothing.
    ranger_historique();
}

bool score::trace_du_parcours() {
    for (std::size_t debut = 0; debut < perfs.size(); debut += tranche_parcours) {
        const std::size_t fin = std::min(perfs.size(), debut + tranche_parcours);
        systeme::diag(lignes_parcours(perfs, debut, fin));
        if (!sur_ecrans([&] { tracer_parcours(*C2, perfs, debut, fin); })) return false;
    }
    return true;
}

void score::affichage_du_score() {
    F2->hide();
    F1->show();
}

void score::visionage_de_perfs() {
    F1->hide();
    F2->show();
}

void score::rejoue() {
    detruits_ = true;
    ui::detruire(F1);
    ui::detruire(F2);
    rejouer(Pseudo);
}

void score::quitter() {
    detruits_ = true;
    ui::detruire(F1);
    ui::detruire(F2);
    music();
}

void remettre_resultat(ResultatManche r) {
    // This thread's hold keeps the object alive through the set-up; the
    // panels take over once the buttons are placed.
    auto s = std::make_shared<score>(std::move(r.Pseudo), r.touché, r.raté, std::move(r.stats));
    s->chronologie = std::move(r.chrono);
    s->calcul_vitesse_HPS();
}
