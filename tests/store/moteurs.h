// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The behaviour both stores share: the six statements, names and scores kept
// exactly, and the record step's rule. Each engine's test program runs these
// cases on its own store: moteurs_test.cpp on a SQLite file (unit tests),
// moteurs_serveur_test.cpp on a throwaway PostgreSQL server.
#include "commun/dossier.h"
#include "commun/serveur_pg.h"
#include "results/calcul.h"
#include "commun/sql_brut.h"
#include "results/record.h"
#include "store/classement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

enum class Genre { fichier, serveur };

// The test's own connection to the throwaway server, made with it.
ConnexionEssai& administrateur() {
    static ConnexionEssai c(ServeurEssai::commun().connexion());
    return c;
}

class DeuxMagasins : public testing::TestWithParam<Genre> {
protected:
    void SetUp() override {
        if (GetParam() == Genre::fichier) {
            base.ouvrir(fichier);
        } else {
            // Each test starts from no table, which the store creates.
            administrateur().sql("DROP TABLE IF EXISTS players");
            base.ouvrir_serveur(ServeurEssai::commun().connexion());
        }
    }

    // What another program reading the store sees: committed rows, as text.
    Lignes brut(const std::string& sql) {
        return GetParam() == Genre::fichier ? sql_brut(fichier, sql) : administrateur().sql(sql);
    }

    DossierTemporaire dossier;
    std::string fichier = dossier / "ClassementDesJoueurs.db";
    Classement base;
    Curseur curseur{base};
};

std::vector<std::string> pseudos(const std::vector<LigneClassement>& lignes) {
    std::vector<std::string> p;
    for (const auto& l : lignes)
        p.push_back(texte(l[0]));
    return p;
}

TEST_P(DeuxMagasins, TableVide) {
    EXPECT_TRUE(curseur.requete_classement().empty());
    EXPECT_TRUE(curseur.requete_liste_noms().empty());
    EXPECT_TRUE(curseur.requete_tous_les_noms().empty());
    EXPECT_TRUE(curseur.requete_scores("Zoé").empty());
    EXPECT_FALSE(curseur.requete_score("Zoé").has_value());
}

TEST_P(DeuxMagasins, LesSixRequetes) {
    curseur.insertion_record("Zoé", 20, 3, 2.0, 36.54);
    curseur.insertion_record("Léo", 13, 0, 1.3, 16.9);
    curseur.insertion_record("Max", 20, 0, 2.0, 40.0);

    const auto lignes = curseur.requete_classement();
    ASSERT_EQ(lignes.size(), 3u);
    // Each figure comes back with its kind: counts whole, the rest real,
    // 40.0 included.
    const LigneClassement max = {std::string("Max"), 20LL, 0LL, 2.0, 40.0};
    const LigneClassement zoe = {std::string("Zoé"), 20LL, 3LL, 2.0, 36.54};
    const LigneClassement leo = {std::string("Léo"), 13LL, 0LL, 1.3, 16.9};
    EXPECT_EQ(lignes[0], max);
    EXPECT_EQ(lignes[1], zoe);
    EXPECT_EQ(lignes[2], leo);
    EXPECT_EQ(texte(lignes[0][4]), "40.0");

    EXPECT_EQ(curseur.requete_liste_noms(), (std::vector<std::string>{"Léo", "Max", "Zoé"}));
    auto tous = curseur.requete_tous_les_noms();
    std::sort(tous.begin(), tous.end());
    EXPECT_EQ(tous, (std::vector<std::string>{"Léo", "Max", "Zoé"}));
    EXPECT_EQ(curseur.requete_scores("Léo"), std::vector<Valeur>{16.9});
    EXPECT_EQ(curseur.requete_score("Zoé"), Valeur{36.54});

    curseur.mise_a_jour_record(22, 6, 2.2, 43.01, "Zoé");
    // Seen at once by every query, and by another connection: committed.
    EXPECT_EQ(pseudos(curseur.requete_classement()),
              (std::vector<std::string>{"Zoé", "Max", "Léo"}));
    const LigneClassement zoe2 = {std::string("Zoé"), 22LL, 6LL, 2.2, 43.01};
    EXPECT_EQ(curseur.requete_classement()[0], zoe2);
    EXPECT_EQ(curseur.requete_liste_noms(), (std::vector<std::string>{"Léo", "Max", "Zoé"}));
    EXPECT_EQ(curseur.requete_score("Zoé"), Valeur{43.01});
    EXPECT_EQ(brut("SELECT CiblesTouchées, Score FROM players WHERE Pseudo = 'Zoé'"),
              (Lignes{{"22", "43.01"}}));
}

TEST_P(DeuxMagasins, NomsPiegesStockesEtRetrouvesTelsQuels) {
    const std::vector<std::string> noms = {
        "O'Brien",      "a\"b",  "x'; DROP TABLE players; --", "--", "; --", "?",
        "Zoé",          "zoé",   "ZOÉ",                        "Zoe",
        "Zoe\xCC\x81", // e followed by a combining accent: not the same bytes as é
        " Zoé",        "Zoé ", "",
    };
    long long n = 0;
    for (const auto& nom : noms) {
        ++n;
        curseur.insertion_record(nom, n, 0, 0.0, static_cast<double>(n));
    }
    n = 0;
    for (const auto& nom : noms) {
        ++n;
        SCOPED_TRACE(nom);
        EXPECT_EQ(curseur.requete_scores(nom), std::vector<Valeur>{static_cast<double>(n)});
    }
    EXPECT_EQ(curseur.requete_tous_les_noms().size(), noms.size());
    curseur.mise_a_jour_record(99, 0, 9.9, 980.1, "x'; DROP TABLE players; --");
    EXPECT_EQ(curseur.requete_score("x'; DROP TABLE players; --"), Valeur{980.1});
    EXPECT_EQ(curseur.requete_score("O'Brien"), Valeur{1.0});
    EXPECT_FALSE(curseur.requete_score("zOé").has_value());
}

TEST_P(DeuxMagasins, ListeDesNomsEnOrdreDesOctets) {
    for (const char* nom : {"éric", "zoé", "Zoé", "anne", "Élise", "zz", "z", "émile", "Émile"})
        curseur.insertion_record(nom, 1, 0, 0.1, 0.1);
    // Upper case before lower case, z before any accented letter.
    const std::vector<std::string> attendu = {"Zoé", "anne", "z", "zoé", "zz",
                                              "Élise", "Émile", "émile", "éric"};
    EXPECT_EQ(curseur.requete_liste_noms(), attendu);
}

TEST_P(DeuxMagasins, ClassementParScoreDecroissantNegatifsCompris) {
    curseur.insertion_record("moins", 1, 4, 0.1, -0.1);
    curseur.insertion_record("zero-", 0, 5, 0.0, -0.0);
    curseur.insertion_record("pire", 2, 100, 0.2, -1.6);
    curseur.insertion_record("a", 20, 3, 2.0, 36.54);
    curseur.insertion_record("b", 20, 3, 2.0, 36.54);
    curseur.insertion_record("max", 20, 0, 2.0, 40.0);
    curseur.insertion_record("zero", 0, 0, 0.0, 0.0);

    const auto lignes = curseur.requete_classement();
    auto p = pseudos(lignes);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0], "max");
    // Equal scores are neighbours in either order.
    std::sort(p.begin() + 1, p.begin() + 3);
    std::sort(p.begin() + 3, p.begin() + 5);
    EXPECT_EQ(p, (std::vector<std::string>{"max", "a", "b", "zero", "zero-", "moins", "pire"}));
    // -0.0 keeps its sign on disk and reads back as a real, while sorting
    // with the zeros; 40.0 still reads back as a real, not as 40.
    const auto stocke = curseur.requete_score("zero-");
    ASSERT_TRUE(stocke && std::holds_alternative<double>(*stocke));
    EXPECT_EQ(std::get<double>(*stocke), 0.0);
    EXPECT_TRUE(std::signbit(std::get<double>(*stocke)));
    EXPECT_EQ(texte(*stocke), "-0.0");
    // What the confirmation view writes after "Score du Joueur : ".
    EXPECT_EQ(texte(curseur.requete_scores("zero-").at(0)), "-0.0");
    for (const auto& l : lignes)
        if (texte(l[0]) == "zero-") {
            EXPECT_EQ(texte(l[4]), "-0.0");
        }
    EXPECT_EQ(curseur.requete_score("max"), Valeur{40.0});
    if (GetParam() == Genre::fichier) {
        EXPECT_EQ(brut("SELECT typeof(Score) FROM players WHERE Pseudo IN ('max', 'zero-')"),
                  (Lignes{{"real"}, {"real"}}));
    }
}

TEST_P(DeuxMagasins, InsertionEnDoubleRefuseeSansRienEcrire) {
    curseur.insertion_record("Zoé", 20, 3, 2.0, 36.54);
    EXPECT_THROW(curseur.insertion_record("Zoé", 33, 10, 3.3, 98.46), ErreurClassement);
    EXPECT_EQ(curseur.requete_classement(),
              (std::vector<LigneClassement>{{std::string("Zoé"), 20LL, 3LL, 2.0, 36.54}}));
}

// The record step over each store: one row per case, the stored score (if
// any) and the new round (counts the server accepts as a real round), with
// what must be announced and kept.
TEST_P(DeuxMagasins, EtapeRecord) {
    struct Cas {
        const char* pseudo;
        std::optional<double> stocke;
        long long hit, miss;
        bool record;
        double garde;
    };
    const Cas cas[] = {
        {"premier", std::nullopt, 20, 0, false, 40.0}, // a first round is never a record
        {"négatif", std::nullopt, 1, 4, false, -0.1},
        {"battu", 36.54, 20, 0, true, 40.0},
        {"égal", 36.54, 20, 3, false, 36.54},   // equal keeps the earlier round
        {"moins", 36.54, 5, 0, false, 36.54},
        {"zéro", -0.1, 0, 4, true, -0.0},       // -0.0 beats -0.1 ...
        {"nul", 0.0, 0, 4, false, 0.0},         // ... but not 0.0
    };
    for (const Cas& c : cas)
        if (c.stocke)
            curseur.insertion_record(c.pseudo, 1, 1, 0.1, *c.stocke);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pseudo);
        const double hps = calcul_hps(c.hit);
        EXPECT_EQ(etape_record(curseur, c.pseudo, c.hit, c.miss, hps,
                               calcul_score(c.hit, c.miss, hps)),
                  c.record);
        const auto garde = curseur.requete_score(c.pseudo);
        ASSERT_TRUE(garde && std::holds_alternative<double>(*garde));
        EXPECT_EQ(std::get<double>(*garde), c.garde);
        EXPECT_EQ(std::signbit(std::get<double>(*garde)), std::signbit(c.garde));
        // The figures move with the score, or not at all.
        const bool nouveaux = !c.stocke || c.record;
        EXPECT_EQ(brut("SELECT ClicsRatés FROM players WHERE Pseudo = '" + std::string(c.pseudo) + "'"),
                  (Lignes{{nouveaux ? std::to_string(c.miss) : "1"}}));
    }
}

// A stored score that no round can beat or lose to (the file keeps an
// infinity as SQLite reads 9e999; the server a NaN too) stops the step with
// its reason instead of blocking the name without a word.
TEST_P(DeuxMagasins, ScoreStockeNonFini) {
    curseur.insertion_record("bloqué", 1, 0, 0.1, 0.1);
    brut(std::string("UPDATE players SET Score = ") +
         (GetParam() == Genre::fichier ? "9e999" : "'NaN'") + " WHERE Pseudo = 'bloqué'");
    try {
        etape_record(curseur, "bloqué", 20, 0, 2.0, 40.0);
        ADD_FAILURE() << "pas d'erreur";
    } catch (const ErreurClassement& e) {
        EXPECT_NE(std::string(e.what()).find("le Score de 'bloqué' n'est pas un nombre fini : "),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
