// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread's queries and the timer thread's record steps, run at the
// same time on the shared connection and cursor, as when "Menu" is pressed
// before the results set-up has finished.
#include "commun/dossier.h"
#include "results/calcul.h"
#include "results/record.h"
#include "store/classement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

constexpr int nb_noms = 10;
constexpr int nb_manches = 20; // per name

std::string nom(int i) { return "joueur " + std::to_string(i) + " l'été"; }

// The score stored for `pseudo` as another program sees it.
double score_vu_d_ailleurs(sqlite3* db, const std::string& pseudo) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Score FROM players WHERE Pseudo = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, pseudo.data(), static_cast<int>(pseudo.size()), SQLITE_STATIC);
    const double x = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : -1e9;
    sqlite3_finalize(st);
    return x;
}

// A leaderboard row that mixes two rounds, or a ranking out of order,
// would show an interleaving.
::testing::AssertionResult coherent(const std::vector<LigneClassement>& lignes) {
    double precedent = 1e300;
    for (const auto& l : lignes) {
        const long long hit = std::get<long long>(l[1]);
        const long long miss = std::get<long long>(l[2]);
        const double hps = std::get<double>(l[3]);
        const double score = std::get<double>(l[4]);
        if (hps != calcul_hps(hit) || score != calcul_score(hit, miss, hps))
            return ::testing::AssertionFailure() << texte(l[0]) << " mêle deux manches";
        if (score > precedent)
            return ::testing::AssertionFailure() << "classement dans le désordre";
        precedent = score;
    }
    return ::testing::AssertionSuccess();
}

TEST(Concurrence, RequetesEtRecordsSansMelangeNiPerte) {
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    classement.ouvrir(fichier);

    std::atomic<bool> fini = false;
    int records = 0, non_vus = 0;
    std::thread minuteur([&] {
        sqlite3* ailleurs = nullptr;
        sqlite3_open_v2(fichier.c_str(), &ailleurs, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(ailleurs, 5000);
        for (int manche = 0; manche < nb_manches; ++manche)
            for (int i = 0; i < nb_noms; ++i) {
                const long long hit = manche, miss = manche % 3 == 0 ? 0 : 1;
                const double hps = calcul_hps(hit);
                const double score = calcul_score(hit, miss, hps);
                records += etape_record(cursor, nom(i), hit, miss, hps, score);
                // Committed before the step returns: another connection sees it.
                non_vus += score_vu_d_ailleurs(ailleurs, nom(i)) != score;
            }
        sqlite3_close(ailleurs);
        fini = true;
    });

    long tours = 0;
    std::size_t vus = 0;
    while (!fini) {
        const auto lignes = cursor.requete_classement();
        ASSERT_TRUE(coherent(lignes));
        ASSERT_GE(lignes.size(), vus); // rows are never lost
        vus = lignes.size();
        const auto liste = cursor.requete_liste_noms();
        ASSERT_TRUE(std::is_sorted(liste.begin(), liste.end()));
        ASSERT_GE(liste.size(), vus);
        ASSERT_GE(cursor.requete_tous_les_noms().size(), liste.size());
        ASSERT_LE(cursor.requete_scores(nom(static_cast<int>(tours % nb_noms))).size(), 1u);
        ++tours;
    }
    minuteur.join();

    // Manche 0 inserts 0.0; manche 1 (1 hit, 1 miss) also scores 0.0 and
    // writes nothing; from manche 2 on each manche beats the one before.
    const auto lignes = cursor.requete_classement();
    ASSERT_EQ(lignes.size(), static_cast<std::size_t>(nb_noms));
    for (const auto& l : lignes)
        EXPECT_EQ(std::get<long long>(l[1]), nb_manches - 1);
    EXPECT_TRUE(coherent(lignes));
    EXPECT_EQ(non_vus, 0);
    EXPECT_EQ(records, nb_noms * (nb_manches - 2));
    EXPECT_GT(tours, 0);
    RecordProperty("tours_de_requetes", static_cast<int>(tours));
    classement.fermer();
}

} // namespace
