// SPDX-License-Identifier: GPL-3.0-or-later
// The history file beside the leaderboard: made with its one table when
// missing, each round appended whole, read back as written, and a file that
// is not a history refused with its name.
#include "commun/dossier.h"
#include "commun/sql_brut.h"
#include "store/historique.h"
#include "store/verdicts.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace {

PartieHistorique partie(const std::string& nom, long long t, long long r, double score) {
    PartieHistorique p;
    p.moment = "2026-12-19T16:30:12.345Z";
    p.pseudo = nom;
    p.touchees = t;
    p.ratees = r;
    p.hps = static_cast<double>(t) / 10;
    p.score = score;
    p.chronologie = "c 0 1 2 101 102\n";
    return p;
}

std::vector<PartieHistorique> lire(HistoriqueFichier& h, const std::string& nom) {
    std::vector<PartieHistorique> v;
    h.parties(nom, [&](const PartieHistorique& p) { v.push_back(p); });
    return v;
}

} // namespace

TEST(Historique, CreeLuEtGardeLeSigne) {
    DossierTemporaire d;
    EXPECT_EQ(chemin_historique(d / "ClassementDesJoueurs.db"), d / "HistoriqueDesParties.db");
    EXPECT_EQ(chemin_historique("ClassementDesJoueurs.db"), "HistoriqueDesParties.db");
    HistoriqueFichier h(d / "HistoriqueDesParties.db", false);
    h.ajouter(partie("zoé", 0, 5, -0.0));
    auto deux = partie("zoé", 20, 3, 36.54);
    deux.record = true;
    h.ajouter(deux);
    h.ajouter(partie("Zoé", 1, 0, 0.1));
    h.ajouter(partie("o'; DROP TABLE parties; --", 1, 0, 0.1));
    std::vector<std::string> noms;
    h.noms([&](std::string_view n) { noms.emplace_back(n); });
    EXPECT_EQ(noms, (std::vector<std::string>{"Zoé", "o'; DROP TABLE parties; --", "zoé"}));
    const auto v = lire(h, "zoé");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(std::signbit(v[0].score));
    EXPECT_EQ(v[0].ratees, 5);
    EXPECT_FALSE(v[0].record);
    EXPECT_TRUE(v[1].record);
    EXPECT_EQ(v[1].score, 36.54);
    EXPECT_EQ(v[1].moment, "2026-12-19T16:30:12.345Z");
    EXPECT_EQ(v[1].chronologie, "c 0 1 2 101 102\n");
    EXPECT_LT(v[0].numero, v[1].numero);
    EXPECT_EQ(v[0].defaut, "");
    // A reader sees the same rows and cannot write.
    HistoriqueFichier lecteur(d / "HistoriqueDesParties.db", true);
    EXPECT_EQ(lire(lecteur, "zoé").size(), 2u);
    EXPECT_THROW(lecteur.ajouter(partie("x", 1, 0, 0.1)), ErreurClassement);
    EXPECT_EQ(lire(h, "x").size(), 0u);
}

// The game's commits never fold the log back themselves; its call between
// rounds must, or a long evening of rounds grows the log without end.
TEST(Historique, LeJournalResteBorneEntreLesManches) {
    DossierTemporaire d;
    const std::string chemin = d / "HistoriqueDesParties.db";
    HistoriqueFichier h(chemin, false);
    auto p = partie("zoé", 3, 0, 0.9);
    // About a page of timing a round, as a busy round has.
    for (int i = 1; i < 200; ++i) p.chronologie += "r " + std::to_string(i) + " 640 360\n";
    std::uintmax_t plus_grand = 0;
    for (int i = 0; i < 1500; ++i) {
        h.ajouter(p);
        h.ranger();
        plus_grand = std::max(plus_grand, std::filesystem::file_size(chemin + "-wal"));
    }
    // SQLite's threshold of 1,000 pages of 4 KiB, and a round's few pages
    // over it; without the call the log passes 20 MB here.
    EXPECT_LT(plus_grand, 4'300'000u);
    EXPECT_EQ(lire(h, "zoé").size(), 1500u);
}

// The game opens the file at its first round and writes the next ones
// minutes later: each write waits its own allowance for another writer,
// counted from then, not from the opening.
TEST(Historique, UnAutreEcrivainEstAttenduLongtempsApresLOuverture) {
    DossierTemporaire d;
    const std::string chemin = d / "HistoriqueDesParties.db";
    HistoriqueFichier h(chemin, false);
    std::this_thread::sleep_for(Curseur::attente_verrou + std::chrono::milliseconds(200));
    {
        const VerrouPassager autre(chemin, "BEGIN IMMEDIATE", std::chrono::milliseconds(300));
        EXPECT_NO_THROW(ajouter_avec_verdict(h, partie("zoé", 3, 0, 0.9), true, ""));
    }
    EXPECT_EQ(lire(h, "zoé").size(), 1u);
}

TEST(Historique, LignesAbimeesSignalees) {
    DossierTemporaire d;
    HistoriqueFichier h(d / "HistoriqueDesParties.db", false);
    h.ajouter(partie("zoé", 3, 0, 0.9));
    h.ajouter(partie("zoé", 3, 0, 0.9));
    h.ajouter(partie("zoé", 3, 0, 0.9));
    ASSERT_EQ(sqlite3_exec(h.db(),
                           "UPDATE parties SET Score = 'beaucoup' WHERE Numero = 1; "
                           "UPDATE parties SET \"ClicsRatés\" = 1.5 WHERE Numero = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto v = lire(h, "zoé");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].defaut, "Score n'est pas un nombre");
    EXPECT_EQ(v[1].defaut, "ClicsRatés n'est pas un nombre entier");
    EXPECT_EQ(v[2].defaut, "");
}

TEST(Historique, FichiersIllisiblesNommes) {
    DossierTemporaire d;
    // Not a database, a database without the table, a folder: each refused
    // with the file's path, nothing created or changed.
    ecrire(d / "pas_une_base.db", "ceci n'est pas une base SQLite, mais un texte assez long pour qu'on le lise");
    for (bool lecture : {true, false}) {
        try {
            HistoriqueFichier h(d / "pas_une_base.db", lecture);
            ADD_FAILURE() << "ouvert";
        } catch (const ErreurClassement& e) {
            EXPECT_NE(std::string(e.what()).find("pas_une_base.db"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(contenu(d / "pas_une_base.db"), "ceci n'est pas une base SQLite, mais un texte assez long pour qu'on le lise");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((d / "autre.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(HistoriqueFichier(d / "autre.db", true), ErreurClassement);
    std::filesystem::create_directory(d / "dossier.db");
    EXPECT_THROW(HistoriqueFichier(d / "dossier.db", false), ErreurClassement);
}

TEST(Historique, MomentUtc) {
    using namespace std::chrono;
    EXPECT_EQ(moment_utc(system_clock::time_point(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(moment_utc(system_clock::time_point(milliseconds(1797697812345))),
              "2026-12-19T16:30:12.345Z");
}
