// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/salle.h"

#include "store/historique.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>

namespace {

// The defaults give an ordinary round, not struck and judged plausible. plausible takes 1 for
// that, 0 for a flagged round and -1 for one never judged.
PartieSalle partie(long long numero, const std::string& nom, double score, bool rayee = false,
                   int plausible = 1) {
    PartieSalle p;
    p.numero = numero;
    p.pseudo = nom;
    p.score = score;
    p.rayee = rayee;
    p.plausible = plausible;
    return p;
}

// Reduces rounds to their numbers, in order, so that one comparison checks both which rounds are
// there and how they are ranked.
std::vector<long long> numeros(const std::vector<PartieSalle>& v) {
    std::vector<long long> n;
    for (const auto& p : v) n.push_back(p.numero);
    return n;
}

} // namespace

// Each name's best round, by score, the earlier one first on a tie; struck
// rounds off the top, not off the last rounds; flagged rounds kept (marked,
// never removed).
TEST(Salle, ClasseCommeLaSeance) {
    // Ana reaches 40 twice and round 3 came first, so it stands for her, and it also goes ahead of
    // cleo's equal round 4. Bea's 90 is struck, which brings her back to 50.
    const std::vector<PartieSalle> parties = {
        partie(1, "ana", 30), partie(2, "bea", 50), partie(3, "ana", 40), partie(4, "cleo", 40),
        partie(5, "bea", 90, true), partie(6, "dina", 60, false, 0), partie(7, "ana", 40),
    };
    const TableauSalle t = classer_salle(parties);
    EXPECT_EQ(numeros(t.meilleures), (std::vector<long long>{6, 2, 3, 4}));
    EXPECT_EQ(t.meilleures[0].plausible, 0);
    // The last five, newest first, with the struck round 5 among them.
    EXPECT_EQ(numeros(t.dernieres), (std::vector<long long>{7, 6, 5, 4, 3}));
    EXPECT_EQ(t.derniere, 7);
}

TEST(Salle, DixMeilleursEtTableauVide) {
    std::vector<PartieSalle> parties;
    // Fourteen names with one round each, scoring its own number: ten places leave 14 down to 5.
    for (int i = 1; i <= 14; ++i) parties.push_back(partie(i, "n" + std::to_string(i), i));
    const TableauSalle t = classer_salle(parties);
    ASSERT_EQ(t.meilleures.size(), 10u);
    EXPECT_EQ(t.meilleures.front().numero, 14);
    EXPECT_EQ(t.meilleures.back().numero, 5);
    const TableauSalle vide = classer_salle({});
    EXPECT_TRUE(vide.meilleures.empty());
    EXPECT_TRUE(vide.dernieres.empty());
    // With no round at all the last number is 0, below the numbers used for rounds here.
    EXPECT_EQ(vide.derniere, 0);
}

TEST(Salle, DebutDeSeanceCommeLOrganisateurLeTape) {
    // The hours typed are local, so the zone is fixed for the test. tzset makes the C library take
    // up the new value.
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    // Paris is one hour ahead of UTC in December and two in July, so 14:00 becomes 13:00 and, on
    // the next line, 08:30 becomes 06:30.
    EXPECT_EQ(debut_de_seance("2026-12-19 14:00"), "2026-12-19T13:00:00.000Z");
    EXPECT_EQ(debut_de_seance("2026-07-01 08:30"), "2026-07-01T06:30:00.000Z");
    // Today's date, whatever it is: only the hour is checked.
    const auto quatorze = debut_de_seance("14:00");
    ASSERT_TRUE(quatorze);
    EXPECT_EQ(quatorze->substr(10), "T13:00:00.000Z");
    EXPECT_EQ(debut_de_seance("aujourd'hui"), debut_de_seance("00:00"));
    EXPECT_EQ(debut_de_seance(""), debut_de_seance("aujourd'hui"));
    // A date alone means its local midnight, which in UTC is still 23:00 of the day before.
    EXPECT_EQ(debut_de_seance("2026-12-19"), "2026-12-18T23:00:00.000Z");
    const auto hier = debut_de_seance("hier"), aujourdhui = debut_de_seance("aujourd'hui");
    ASSERT_TRUE(hier && aujourdhui);
    // Moments of this fixed-width form sort as text in the order of time.
    EXPECT_LT(*hier, *aujourdhui);
    // Refused: an hour without minutes, an hour or month out of range, an unknown word, trailing
    // text, and seconds.
    for (const char* faux : {"14h", "25:00", "2026-13-01 10:00", "demain", "14:00 x", "2026-12-19 14:00:00"})
        EXPECT_FALSE(debut_de_seance(faux)) << faux;
    // TZ belongs to the whole process, so it is removed again and later tests don't inherit Paris
    // time.
    unsetenv("TZ");
    tzset();
}

// From the file: the span's rounds only, with their verdict, or "never
// judged" for a round kept before there was one.
TEST(Salle, LitLeFichier) {
    QTemporaryDir d;
    const std::string chemin = d.filePath("HistoriqueDesParties.db").toStdString();
    {
        // The directory is new, so this opening has to create the file with its tables: the
        // inserts below create none. The block closes it before it is opened again for reading.
        HistoriqueFichier h(chemin, false);
        char* e = nullptr;
        ASSERT_EQ(sqlite3_exec(h.db(),
                               "INSERT INTO parties VALUES (1, '2026-12-18T10:00:00.000Z', 'ana', 10, 0, 1.0, 10.0, 0, '');"
                               "INSERT INTO parties VALUES (2, '2026-12-19T13:00:00.000Z', 'bea', 20, 1, 2.0, 38.0, 1, '');"
                               "INSERT INTO parties VALUES (3, '2026-12-19T13:05:00.000Z', 'cleo', 5, 0, 0.5, 2.5, 1, '');"
                               "INSERT INTO verdicts VALUES (2, 0, 'chronologie absente');",
                               nullptr, nullptr, &e),
                  SQLITE_OK)
            << e;
    }
    HistoriqueFichier h(chemin, true);
    // The start is included: round 2, at exactly 13:00, is in, and round 1 of the day before is
    // out.
    const auto v = lire_salle_fichier(h.db(), "2026-12-19T13:00:00.000Z");
    ASSERT_EQ(numeros(v), (std::vector<long long>{2, 3}));
    EXPECT_EQ(v[0].pseudo, "bea");
    EXPECT_EQ(v[0].touchees, 20);
    EXPECT_EQ(v[0].ratees, 1);
    EXPECT_DOUBLE_EQ(v[0].score, 38.0);
    EXPECT_EQ(v[0].plausible, 0);
    EXPECT_EQ(v[0].raison, "chronologie absente");
    // Round 3 has no row in verdicts. It must still be listed, with -1, and not drop out for want
    // of a match.
    EXPECT_EQ(v[1].plausible, -1);
    EXPECT_TRUE(lire_salle_fichier(h.db(), "2027-01-01T00:00:00.000Z").empty());
    // Another program's commit changes the version the board watches.
    const long long avant = version_fichier(h.db());
    {
        // A second connection plays the other program while h stays open, as the board's would.
        HistoriqueFichier w(chemin, false);
        ASSERT_EQ(sqlite3_exec(w.db(), "INSERT INTO verdicts VALUES (3, 1, '')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    EXPECT_NE(version_fichier(h.db()), avant);
    // The same open connection must also see the new verdict: round 3 goes from -1 to 1.
    EXPECT_EQ(lire_salle_fichier(h.db(), "2026-12-19T13:00:00.000Z")[1].plausible, 1);
}
