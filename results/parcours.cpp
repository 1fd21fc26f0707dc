// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/parcours.h"

#include "ui/canevas.h"
#include "ui/ecran.h"

namespace {

// Both functions walk the same stretch of the click log, cut short at the log's end, one drawing
// it and the other writing it as text. Each looks back to the entry before, even when that lies
// ahead of debut, so slices join up.
constexpr double rayon = 20;
constexpr double contour_disque = 2;
constexpr double epaisseur_ligne = 4;

const char* couleur_disque(Issue i) { return i == Issue::touché ? "#0008ff" : "#ff0000"; }

}  // namespace

void tracer_parcours(ui::Canevas& c, const JournalClics& perfs, std::size_t debut,
                     std::size_t fin) {
    const auto& e = perfs.entrees();
    for (std::size_t i = debut; i < fin && i < e.size(); ++i) {
        const auto [p, issue] = e[i];
        c.ovale(p.x - rayon, p.y - rayon, p.x + rayon, p.y + rayon, couleur_disque(issue),
                contour_disque);
        // i counts from the start of the log: a slice starting at 500 still draws its line from
        // entry 499.
        if (i == 0) {
            c.texte(p.x, p.y, "Début", "Arial 20 bold", "#000000");
        } else {
            const Position q = e[i - 1].first;
            c.ligne(q.x, q.y, p.x, p.y, ui::couleur_cible, epaisseur_ligne);
        }
    }
}

std::string lignes_parcours(const JournalClics& perfs, std::size_t debut, std::size_t fin) {
    const auto& e = perfs.entrees();
    std::string s;
    for (std::size_t i = debut; i < fin && i < e.size(); ++i) {
        // Newlines go between entries, so the text never ends with one.
        if (!s.empty()) s += '\n';
        const std::string ici = texte(e[i].first);
        s += ici + '\n';
        s += i == 0 ? ici : texte(e[i - 1].first) + " " + ici;
    }
    return s;
}
