// The record step: a name's first round inserts, only a strictly higher
// score replaces the row, and only that is announced.
#include "commun/dossier.h"
#include "commun/sql_brut.h"
#include "results/calcul.h"
#include "results/record.h"
#include "store/classement.h"

#include <gtest/gtest.h>

namespace {

class Record : public testing::Test {
protected:
    void SetUp() override { base.ouvrir(dossier / "ClassementDesJoueurs.db"); }

    // Plays a round of `hit` and `miss` for `pseudo` the way the results do.
    bool manche(const std::string& pseudo, long long hit, long long miss) {
        const double hps = calcul_hps(hit);
        return etape_record(curseur, pseudo, hit, miss, hps, calcul_score(hit, miss, hps));
    }
    LigneClassement ligne(const std::string& pseudo) {
        for (const auto& l : curseur.requete_classement())
            if (texte(l[0]) == pseudo)
                return l;
        ADD_FAILURE() << pseudo << " absent";
        return {};
    }

    DossierTemporaire dossier;
    Classement base;
    Curseur curseur{base};
};

TEST_F(Record, PremiereMancheInsereeSansAnnonce) {
    // Whatever its score, even zero or below.
    EXPECT_FALSE(manche("Max", 20, 0));
    EXPECT_FALSE(manche("Nul", 0, 0));
    EXPECT_FALSE(manche("Rien", 0, 5));
    EXPECT_FALSE(manche("Moins", 1, 4));
    EXPECT_EQ(ligne("Max"), (LigneClassement{std::string("Max"), 20LL, 0LL, 2.0, 40.0}));
    EXPECT_EQ(ligne("Moins"), (LigneClassement{std::string("Moins"), 1LL, 4LL, 0.1, -0.1}));
    EXPECT_EQ(curseur.requete_classement().size(), 4u);
}

TEST_F(Record, ScoreEgalOuInferieurRienNEstEcrit) {
    manche("Zoé", 1, 0); // 0.1
    EXPECT_FALSE(manche("Zoé", 4, 14)); // 0.1 as well, from other figures
    EXPECT_FALSE(manche("Zoé", 0, 0));  // lower
    EXPECT_FALSE(manche("Zoé", 1, 4));  // lower, below zero
    EXPECT_EQ(ligne("Zoé"), (LigneClassement{std::string("Zoé"), 1LL, 0LL, 0.1, 0.1}));
}

TEST_F(Record, ScoreSuperieurRemplaceLesQuatreChiffres) {
    manche("Zoé", 20, 3);
    EXPECT_TRUE(manche("Zoé", 33, 10));
    EXPECT_EQ(ligne("Zoé"), (LigneClassement{std::string("Zoé"), 33LL, 10LL, 3.3, 98.46}));
    EXPECT_EQ(curseur.requete_liste_noms(), std::vector<std::string>{"Zoé"});
}

TEST_F(Record, ZeroNegatifBatMoinsUnDixiemeMaisPasZero) {
    manche("Moins", 1, 4); // -0.1
    EXPECT_TRUE(manche("Moins", 0, 5)); // -0.0 > -0.1
    EXPECT_EQ(ligne("Moins"), (LigneClassement{std::string("Moins"), 0LL, 5LL, 0.0, 0.0}));
    manche("Nul", 0, 0); // 0.0
    EXPECT_FALSE(manche("Nul", 0, 5)); // -0.0 == 0.0
    EXPECT_EQ(ligne("Nul"), (LigneClassement{std::string("Nul"), 0LL, 0LL, 0.0, 0.0}));
}

TEST(RecordFichierEtranger, ScoreEntierCompareCommeUnNombre) {
    // A file made by another program may declare Score without REAL
    // affinity; a whole-valued score then comes back as a whole number.
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    sql_brut(fichier, "CREATE TABLE players (Pseudo TEXT, \"CiblesTouchées\" INTEGER, "
                      "\"ClicsRatés\" INTEGER, CiblesParSec REAL, Score NUMERIC);"
                      "INSERT INTO players VALUES('Max', 20, 0, 2.0, 40)");
    Classement base;
    base.ouvrir(fichier);
    Curseur curseur(base);
    ASSERT_EQ(curseur.requete_score("Max"), Valeur{40LL});
    EXPECT_FALSE(etape_record(curseur, "Max", 20, 0, 2.0, 40.0));
    EXPECT_TRUE(etape_record(curseur, "Max", 22, 6, 2.2, 43.01));
    EXPECT_EQ(curseur.requete_score("Max"), Valeur{43.01});
}

} // namespace
