// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/texte_noms.h"

#include "store/valeur.h"

// Joins the names into one bracketed line, quoting each through repr.
std::string texte_diag_noms(const std::vector<std::string>& noms) {
    std::string sortie = "[";
    for (const std::string& nom : noms) {
        // At size 1 only the bracket is there, so the first row takes no comma.
        if (sortie.size() > 1) sortie += ", ";
        sortie += '(';
        sortie += repr(Valeur(nom));
        sortie += ",)";
    }
    sortie += ']';
    return sortie;
}
