// SPDX-License-Identifier: GPL-3.0-or-later
// The record step: a name's first round inserts, only a strictly higher
// score replaces the row, and only that is announced.
#include "commun/acces.h"
#include "commun/dossier.h"
#include "commun/sql_brut.h"
#include "results/calcul.h"
#include "results/record.h"
#include "store/classement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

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
    EXPECT_EQ(ligne("Moins"), (LigneClassement{std::string("Moins"), 0LL, 5LL, 0.0, -0.0}));
    EXPECT_EQ(texte(ligne("Moins")[4]), "-0.0");
    manche("Nul", 0, 0); // 0.0
    EXPECT_FALSE(manche("Nul", 0, 5)); // -0.0 == 0.0
    EXPECT_EQ(texte(ligne("Nul")[4]), "0.0");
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

// Tables made by another program, each with a row the record step cannot
// handle: it must say so, write nothing and announce nothing.
TEST(RecordImpossible, LigneLaisseeTelleQuelleEtRaisonDite) {
    struct Cas {
        const char* quoi;
        std::string table;  // statements run before the round
        const char* raison; // part of the error's text
    };
    const std::string colonnes = "CREATE TABLE players (Pseudo TEXT PRIMARY KEY, "
                                 "\"CiblesTouchées\" INTEGER, \"ClicsRatés\" INTEGER, "
                                 "CiblesParSec REAL, Score";
    const Cas cas[] = {
        {"Score en texte", colonnes + "); INSERT INTO players VALUES('zoé', 1, 0, 0.1, 'abc')",
         "n'est pas un nombre : 'abc'"},
        {"Score en texte qui ressemble à un nombre",
         colonnes + "); INSERT INTO players VALUES('zoé', 1, 0, 0.1, '0.1')",
         "n'est pas un nombre : '0.1'"},
        {"Score NULL", colonnes + "); INSERT INTO players VALUES('zoé', 1, 0, 0.1, NULL)",
         "n'est pas un nombre : None"},
        // A TEXT column turns every score written into text, ours included.
        {"colonne Score TEXT", colonnes + " TEXT); INSERT INTO players VALUES('zoé', 1, 0, 0.1, 0.1)",
         "n'est pas un nombre : '0.1'"},
        // The row is found, then the update changes nothing.
        {"mise à jour sans effet",
         colonnes + "); INSERT INTO players VALUES('zoé', 1, 0, 0.1, 0.1);"
                    "CREATE TRIGGER gel BEFORE UPDATE ON players BEGIN SELECT RAISE(IGNORE); END",
         "n'a pas été mise à jour"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire dossier;
        const std::string fichier = dossier / "ClassementDesJoueurs.db";
        sql_brut(fichier, c.table);
        const Lignes avant = sql_brut(fichier, "SELECT *, typeof(Score) FROM players");
        Classement base;
        base.ouvrir(fichier);
        Curseur curseur(base);
        try {
            etape_record(curseur, "zoé", 33, 10, 3.3, 98.46);
            ADD_FAILURE() << "aucune erreur";
        } catch (const ErreurClassement& e) {
            const std::string texte = e.what();
            EXPECT_NE(texte.find(c.raison), std::string::npos) << texte;
            EXPECT_NE(texte.find("'zoé'"), std::string::npos) << texte;
            EXPECT_EQ(texte.find('\n'), std::string::npos) << texte;
        }
        EXPECT_EQ(sql_brut(fichier, "SELECT *, typeof(Score) FROM players"), avant);
        // The step left no transaction open: the next one runs.
        EXPECT_FALSE(etape_record(curseur, "léo", 1, 0, 0.1, 0.1));
    }
}

TEST(RecordImpossible, InsertionSansEffet) {
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    Classement base;
    base.ouvrir(fichier);
    sql_brut(fichier, "CREATE TRIGGER rien BEFORE INSERT ON players BEGIN SELECT RAISE(IGNORE); END");
    Curseur curseur(base);
    EXPECT_THROW(etape_record(curseur, "zoé", 20, 0, 2.0, 40.0), ErreurClassement);
    EXPECT_TRUE(sql_brut(fichier, "SELECT * FROM players").empty());
}

// Another program tries to write the same name at the moment the step's own
// write begins, after its score query: it must find the file taken.
TEST_F(Record, RienNeSeGlisseEntreLaLectureEtLEcriture) {
    struct Autre {
        std::string fichier;
        std::vector<std::string> ecritures;  // tried one per write of the step
        std::vector<int> codes;
    };
    Autre autre{dossier / "ClassementDesJoueurs.db",
                {"INSERT INTO players VALUES('zoé', 60, 0, 6.0, 360.0)",
                 "UPDATE players SET Score = 999 WHERE Pseudo = 'léo'"},
                {}};
    manche("léo", 1, 0);
    sqlite3_trace_v2(
        essai::db(base), SQLITE_TRACE_STMT,
        [](unsigned, void* a, void* st, void*) {
            auto* autre = static_cast<Autre*>(a);
            const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(st));
            if (sql.rfind("INSERT", 0) != 0 && sql.rfind("UPDATE", 0) != 0) return 0;
            if (autre->codes.size() >= autre->ecritures.size()) return 0;
            sqlite3* db = nullptr;
            sqlite3_open(autre->fichier.c_str(), &db);
            autre->codes.push_back(
                sqlite3_exec(db, autre->ecritures[autre->codes.size()].c_str(), nullptr, nullptr, nullptr));
            sqlite3_close(db);
            return 0;
        },
        &autre);
    EXPECT_FALSE(manche("zoé", 20, 3));  // first round: inserted, not clashed
    EXPECT_TRUE(manche("léo", 20, 3));   // judged against the score it read
    sqlite3_trace_v2(essai::db(base), 0, nullptr, nullptr);
    EXPECT_EQ(autre.codes, (std::vector<int>{SQLITE_BUSY, SQLITE_BUSY}));
    EXPECT_EQ(ligne("zoé"), (LigneClassement{std::string("zoé"), 20LL, 3LL, 2.0, 36.54}));
    EXPECT_EQ(ligne("léo"), (LigneClassement{std::string("léo"), 20LL, 3LL, 2.0, 36.54}));
}

} // namespace
