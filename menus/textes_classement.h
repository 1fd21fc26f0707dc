#pragma once
// The leaderboard's rows as the screen shows them: every cell already in its
// text form, packed into one buffer. A million players then cost a few tens
// of bytes each instead of five variants apiece, and showing a row is only a
// look-up.
#include "store/classement.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TextesClassement {
public:
    static constexpr std::size_t colonnes = 5;

    TextesClassement() = default;
    // Each value in the one text form of its kind (texte).
    explicit TextesClassement(const std::vector<LigneClassement>& lignes);

    std::size_t lignes() const { return bornes_.empty() ? 0 : (bornes_.size() - 1) / colonnes; }
    // Column 0 to 4 in the ranking query's order: Pseudo, CiblesTouchées,
    // ClicsRatés, CiblesParSec, Score.
    std::string_view cellule(std::size_t ligne, std::size_t colonne) const;

private:
    std::string textes_;
    // Where each cell begins, plus the end of the last one.
    std::vector<std::size_t> bornes_;
};

// The fetched rows on one line, written as a sequence of tuples:
// [('Alice', 20, 0, 2.0, 40.0), ('Bob', 13, 4, 1.3, 14.3)]
// Texts are quoted, with quotes, backslashes and line breaks escaped so the
// whole sequence stays on one line; an empty value shows as None.
std::string texte_diag(const std::vector<LigneClassement>& lignes);
