// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard's cells and its diagnostic line, away from any widget.
#include "menus/textes_classement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

LigneClassement ligne(std::string pseudo, Valeur hit, Valeur miss, Valeur hps, Valeur score) {
    return {Valeur(std::move(pseudo)), hit, miss, hps, score};
}

std::string repeter(const std::string& s, int n) {
    std::string r;
    while (n-- > 0) r += s;
    return r;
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

// Every value comes back exactly as read, whatever room it was packed in,
// and every cell of every row is found, past the rows whose place is kept.
TEST(TextesClassement, ChaqueValeurRelueALIdentique) {
    const long long entiers[] = {0, 63, 64, 127, 128, 255, 256, -1, -128, -129, 40000,
                                 std::numeric_limits<long long>::max(),
                                 std::numeric_limits<long long>::min()};
    const double reels[] = {0.0, -0.0, 0.1, 0.3, 2.0, 6.3, 6.4, -0.1, 36.54, 98.46, -1.6, 40.0,
                            360.0, 655.35, 0.1 + 0.2, 1e-5, 1e300, -1e300, 42949672.95,
                            42949672.96, 4294967295.0, 4294967296.0,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min()};
    const std::string textes[] = {"", "zoé", std::string(63, 'm'), std::string(64, 'm'),
                                  std::string(70000, 'x'), "l'a\\b\nc"};
    std::vector<Valeur> valeurs(1);  // NULL
    for (long long n : entiers) valeurs.emplace_back(n);
    for (double x : reels) valeurs.emplace_back(x);
    for (const std::string& t : textes) valeurs.emplace_back(t);
    std::mt19937_64 alea(11);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t bits = alea();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        // Any bit pattern, a score-like real, any whole number.
        if (i % 3 == 0)
            valeurs.emplace_back(x);
        else if (i % 3 == 1)
            valeurs.emplace_back(std::round(std::fmod(x, 1e6) * 100) / 100);
        else
            valeurs.emplace_back(static_cast<long long>(bits) >> (i % 64));
    }
    std::vector<LigneClassement> lignes;
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        lignes.push_back({valeurs[i], valeurs[(i + 1) % valeurs.size()], valeurs[(i + 7) % valeurs.size()],
                          valeurs[(i + 13) % valeurs.size()], valeurs[(i + 29) % valeurs.size()]});
    const TextesClassement t(lignes);
    ASSERT_EQ(t.lignes(), lignes.size());
    const auto bits = [](const Valeur& v) {
        if (const auto* x = std::get_if<double>(&v)) {
            std::uint64_t b;
            std::memcpy(&b, x, sizeof b);
            return std::to_string(b) + "r";  // NaN payloads and -0.0 kept
        }
        return repr(v);
    };
    for (std::size_t l = 0; l < lignes.size(); ++l)
        for (std::size_t c = 0; c < 5; ++c) {
            ASSERT_EQ(bits(t.valeur(l, c)), bits(lignes[l][c])) << "ligne " << l << " colonne " << c;
            ASSERT_EQ(t.cellule(l, c), texte(lignes[l][c]));
        }

    // A copy holds bytes of its own: emptying it leaves the original whole.
    TextesClassement copie = t;
    EXPECT_EQ(texte_diag(copie), texte_diag(t));
    copie = TextesClassement();
    EXPECT_EQ(copie.lignes(), 0u);
    EXPECT_EQ(texte_diag(copie), "[]");
    EXPECT_EQ(t.cellule(lignes.size() - 1, 4), texte(lignes.back()[4]));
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
        // A row too long for the row buffer, written value by value.
        {{ligne("a", 1LL, 0LL, 0.1, 0.1), ligne(std::string(300, '\''), 0LL, 0LL, 0.0, -0.0)},
         "[('a', 1, 0, 0.1, 0.1), ('" + repeter("\\'", 300) + "', 0, 0, 0.0, -0.0)]"},
    };
    for (const Cas& c : cas) EXPECT_EQ(texte_diag(TextesClassement(c.lignes)), c.attendu);
}
