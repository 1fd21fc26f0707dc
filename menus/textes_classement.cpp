#include "menus/textes_classement.h"

#include <variant>

TextesClassement::TextesClassement(const std::vector<LigneClassement>& lignes) {
    bornes_.reserve(lignes.size() * colonnes + 1);
    for (const LigneClassement& ligne : lignes) {
        for (const Valeur& v : ligne) {
            bornes_.push_back(textes_.size());
            if (const auto* s = std::get_if<std::string>(&v))
                textes_ += *s;  // no copy for the one kind that is text already
            else
                textes_ += texte(v);
        }
    }
    bornes_.push_back(textes_.size());
    textes_.shrink_to_fit();
}

std::string_view TextesClassement::cellule(std::size_t ligne, std::size_t colonne) const {
    const std::size_t i = ligne * colonnes + colonne;
    return std::string_view(textes_).substr(bornes_[i], bornes_[i + 1] - bornes_[i]);
}

std::string texte_diag(const std::vector<LigneClassement>& lignes) {
    std::string sortie = "[";
    bool premiere = true;
    for (const LigneClassement& ligne : lignes) {
        sortie += premiere ? "(" : ", (";
        premiere = false;
        for (std::size_t c = 0; c < ligne.size(); ++c) {
            if (c > 0) sortie += ", ";
            sortie += repr(ligne[c]);
        }
        sortie += ')';
    }
    sortie += ']';
    return sortie;
}
