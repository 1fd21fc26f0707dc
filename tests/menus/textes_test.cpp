// The leaderboard's cells and its diagnostic line, away from any widget.
#include "menus/textes_classement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

LigneClassement ligne(std::string pseudo, Valeur hit, Valeur miss, Valeur hps, Valeur score) {
    return {Valeur(std::move(pseudo)), hit, miss, hps, score};
}

}  // namespace

TEST(TextesClassement, ChaqueValeurDansLeTexteDeSonGenre) {
    const std::vector<LigneClassement> lignes = {
        ligne("alice", 20LL, 0LL, 2.0, 40.0),
        ligne("bob", 13LL, 4LL, 1.3, 14.3),
        // What another program may have left in the file: a whole-valued
        // score read back as a whole number, an empty cell.
        ligne("", 0LL, 3LL, Valeur{}, 40LL),
        ligne("nul", 0LL, 2LL, 0.0, -0.0),
    };
    const TextesClassement t(lignes);
    ASSERT_EQ(t.lignes(), 4u);
    const std::vector<std::vector<std::string>> attendu = {
        {"alice", "20", "0", "2.0", "40.0"},
        {"bob", "13", "4", "1.3", "14.3"},
        {"", "0", "3", "", "40"},
        {"nul", "0", "2", "0.0", "-0.0"},
    };
    for (std::size_t l = 0; l < attendu.size(); ++l)
        for (std::size_t c = 0; c < 5; ++c)
            EXPECT_EQ(t.cellule(l, c), attendu[l][c]) << "ligne " << l << " colonne " << c;
}

TEST(TextesClassement, VideSansLigne) {
    EXPECT_EQ(TextesClassement(std::vector<LigneClassement>{}).lignes(), 0u);
    EXPECT_EQ(TextesClassement().lignes(), 0u);
}

TEST(TexteDiag, SuiteDeTuplesSurUneLigne) {
    struct Cas {
        std::vector<LigneClassement> lignes;
        std::string attendu;
    };
    const std::vector<Cas> cas = {
        {{}, "[]"},
        {{ligne("alice", 20LL, 0LL, 2.0, 40.0)}, "[('alice', 20, 0, 2.0, 40.0)]"},
        {{ligne("a", 1LL, 2LL, 0.1, -0.0), ligne("b", 0LL, 0LL, 0.0, 0.0)},
         "[('a', 1, 2, 0.1, -0.0), ('b', 0, 0, 0.0, 0.0)]"},
        // Quotes and backslashes escaped, line breaks kept off the line.
        {{ligne("l'a\\b\nc", 0LL, 0LL, Valeur{}, 0.0)}, "[('l\\'a\\\\b\\nc', 0, 0, None, 0.0)]"},
        {{ligne("élan", 3LL, 1LL, 0.3, -0.9)}, "[('élan', 3, 1, 0.3, -0.9)]"},
    };
    for (const Cas& c : cas) EXPECT_EQ(texte_diag(c.lignes), c.attendu);
}
