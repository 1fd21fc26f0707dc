// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/historique.h"

#include "results/plausibilite.h"

#include "store/classement.h"
#include "store/historique.h"
#include "store/verdicts.h"
#include "systeme/diag.h"
#include "systeme/fermeture.h"

#include <memory>
#include <mutex>

namespace {

// Opened at the first round that reaches its results, so that a game that
// only shows the title never makes the file. Two rounds' set-ups can meet
// here ("Rejouer" pressed while the last one still records).
std::mutex verrou;
std::unique_ptr<HistoriqueFichier> fichier;
std::string chemin_ouvert;

} // namespace

void etape_historique(const std::string& pseudo, long long hit, long long miss, double hps,
                      double score, bool record, const std::string& chronologie) {
    if (systeme::ferme()) return;
    const std::string& tableau = classement.chemin_fichier();
    if (tableau.empty()) return;
    PartieHistorique p;
    p.moment = moment_utc();
    p.pseudo = pseudo;
    p.touchees = hit;
    p.ratees = miss;
    p.hps = hps;
    p.score = score;
    p.record = record;
    p.chronologie = chronologie;
    std::lock_guard l(verrou);
    try {
        const std::string chemin = chemin_historique(tableau);
        if (!fichier || chemin_ouvert != chemin) {
            fichier.reset();
            fichier = std::make_unique<HistoriqueFichier>(chemin, false);
            chemin_ouvert = chemin;
        }
        // The round with its verdict (results/plausibilite.h), both or neither.
        const Verdict v = juger_partie(p.chronologie, hit, miss);
        ajouter_avec_verdict(*fichier, p, v.plausible, v.raison);
    } catch (const ErreurClassement& e) {
        // Opened again at the next round: the player may have fixed it.
        fichier.reset();
        systeme::signaler(std::string("historique non enregistré : ") + e.what());
    }
}

void ranger_historique() {
    if (systeme::ferme()) return;
    std::lock_guard l(verrou);
    if (fichier) fichier->ranger();
}

void fermer_historique() {
    std::lock_guard l(verrou);
    fichier.reset();
}
