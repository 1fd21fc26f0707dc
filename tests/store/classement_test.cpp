// SPDX-License-Identifier: GPL-3.0-or-later
// The store on real SQLite files in temporary folders.
#include "commun/acces.h"
#include "commun/dossier.h"
#include "commun/sql_brut.h"
#include "store/classement.h"
#include "ui/pont.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and its own file. The members build on one another in declaration
// order: the path needs the folder, and the cursor needs the store it refers to. They are
// destroyed in reverse, so the store goes before the folder that holds its file.
class Magasin : public testing::Test {
protected:
    void SetUp() override { base.ouvrir(fichier); }

    DossierTemporaire dossier;
    std::string fichier = dossier / "ClassementDesJoueurs.db";
    Classement base;
    Curseur curseur{base};
};

TEST_F(Magasin, FichierAbsentTableCreee) {
    ASSERT_TRUE(fs::exists(fichier));
    const auto colonnes =
        sql_brut(fichier, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('players')");
    // Every value comes back as text, in the order name, declared type, NOT NULL flag, primary key
    // flag. The empty type of Score is deliberate: with no declared type, SQLite applies no
    // numeric conversion to what is stored there.
    const Lignes attendu = {{"Pseudo", "TEXT", "1", "1"},
                            {"CiblesTouchées", "INTEGER", "1", "0"},
                            {"ClicsRatés", "INTEGER", "1", "0"},
                            {"CiblesParSec", "REAL", "1", "0"},
                            {"Score", "", "1", "0"}};
    EXPECT_EQ(colonnes, attendu);
}

TEST_F(Magasin, LaBaseLivreeEstCelleQueLeJeuCree) {
    // run/ ships an empty store made from the same text the game runs on a
    // file without the table: the same table, no row.
    const std::string livree = std::string(std::getenv("ZENTIRO_RUN")) + "/ClassementDesJoueurs.db";
    ASSERT_TRUE(fs::exists(livree));
    const std::string schema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
    // SQLite keeps the CREATE statement as it was written, so this compares the text itself: a
    // mere difference in spacing between the two tables would fail here.
    EXPECT_EQ(sql_brut(livree, schema), sql_brut(fichier, schema));
    EXPECT_EQ(sql_brut(livree, "SELECT count(*) FROM players"), (Lignes{{"0"}}));
}

TEST(Ouverture, BaseAvecColonnesReelGardeeTelleQuelle) {
    // A store made before Score lost its declared type: it is used as it
    // stands, never altered. There -0.0 comes back as 0.0, and whole-valued
    // reals still as reals.
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    const std::string ancienne =
        "CREATE TABLE players (Pseudo TEXT NOT NULL PRIMARY KEY, \"CiblesTouchées\" INTEGER "
        "NOT NULL, \"ClicsRatés\" INTEGER NOT NULL, CiblesParSec REAL NOT NULL, Score REAL NOT NULL)";
    sql_brut(fichier, ancienne);
    {
        // The store lives in an inner block so that its connection is gone before the schema is
        // read again below.
        Classement base;
        base.ouvrir(fichier);
        Curseur curseur(base);
        curseur.insertion_record("nul", 0, 5, 0.0, -0.0);
        curseur.insertion_record("max", 20, 0, 2.0, 40.0);
        // The name comes last here, whereas an insertion takes it first. The row "max" goes from
        // 20, 0, 2.0, 40.0 to 22, 6, 2.2, 43.01, and is expected ahead of "nul" although it was
        // inserted second.
        curseur.mise_a_jour_record(22, 6, 2.2, 43.01, "max");
        EXPECT_EQ(curseur.requete_classement(),
                  (std::vector<LigneClassement>{{std::string("max"), 22LL, 6LL, 2.2, 43.01},
                                                {std::string("nul"), 0LL, 5LL, 0.0, 0.0}}));
        EXPECT_EQ(texte(curseur.requete_score("nul").value()), "0.0");
    }
    EXPECT_EQ(sql_brut(fichier, "SELECT sql FROM sqlite_master WHERE type = 'table'"), (Lignes{{ancienne}}));
}

TEST_F(Magasin, FichierVerrouilleUnInstantLEcritureAttend) {
    // Another program holds the write lock for 300 ms; the record waits for
    // it instead of failing.
    {
        const VerrouPassager autre(fichier, "BEGIN EXCLUSIVE", std::chrono::milliseconds(300));
        EXPECT_NO_THROW(curseur.insertion_record("Zoé", 20, 3, 2.0, 36.54));
    }
    EXPECT_EQ(curseur.requete_score("Zoé"), Valeur{36.54});
}

TEST_F(Magasin, FenetreFermeeLAttenteCesse) {
    // Another program holds the file for good. A step waiting for it gives
    // up as soon as the window closes, not at the end of its 5 s.
    sqlite3* autre = nullptr;
    // A raw connection, apart from the store's own, because a lock only stands in the way of other
    // connections.
    ASSERT_EQ(sqlite3_open(fichier.c_str(), &autre), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ui::ouvrir();
    const auto debut = std::chrono::steady_clock::now();
    // The insertion below blocks this thread, so the closing has to come from another one, 200 ms
    // later.
    std::thread fermeture([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ui::fermer();
    });
    EXPECT_THROW(curseur.insertion_record("Zoé", 20, 3, 2.0, 36.54), ErreurClassement);
    const auto duree = std::chrono::steady_clock::now() - debut;
    // Joined before the window state is opened again; otherwise a late closing could undo the
    // reopening and leak into later tests.
    fermeture.join();
    ui::ouvrir();
    // Two seconds lie well between the 200 ms of the closing and the full 5 s wait, which leaves
    // room for a slow machine while still telling the two apart.
    EXPECT_LT(duree, std::chrono::seconds(2));
    // The exclusive lock must be released first, since it would block the read below as well.
    sqlite3_exec(autre, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
    EXPECT_FALSE(curseur.requete_score("Zoé").has_value());
}

TEST(Ouverture, FichierExistantGardeSesLignesEtSesTables) {
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    // The file starts as a valid database without the players table, so the first opening has to
    // add it beside the other table, and the second has to find it with its row.
    sql_brut(fichier, "CREATE TABLE autre(x); INSERT INTO autre VALUES(7)");
    {
        Classement base;
        base.ouvrir(fichier);
        Curseur(base).insertion_record("Zoé", 20, 3, 2.0, 36.54);
    }
    Classement base;
    base.ouvrir(fichier);
    EXPECT_EQ(Curseur(base).requete_liste_noms(), std::vector<std::string>{"Zoé"});
    EXPECT_EQ(sql_brut(fichier, "SELECT x FROM autre"), (Lignes{{"7"}}));
}

TEST(Ouverture, FichierQuiNestPasUneBaseLaisseIntact) {
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    std::string octets = "Ceci n'est pas une base de données.\n";
    // The text doubles until it passes 8192 bytes: 37 bytes in UTF-8 become 9472 after eight
    // doublings. An empty file would not do, as SQLite takes that for a new database.
    while (octets.size() < 8192)
        octets += octets;
    ecrire(fichier, octets);
    Classement base;
    try {
        base.ouvrir(fichier);
        FAIL() << "ouverture acceptée";
    } catch (const ErreurClassement& e) {
        EXPECT_NE(std::string(e.what()).find(fichier), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(essai::db(base));
    EXPECT_EQ(contenu(fichier), octets);
    // The file is alone in its folder: the refused opening left no journal or other file beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator()), 1);
}

TEST(Ouverture, CheminImpossible) {
    DossierTemporaire dossier;
    // Two paths that cannot be opened as a file: one in a folder that does not exist, one with an
    // empty file name.
    for (const std::string& chemin : {dossier / "absent/ClassementDesJoueurs.db", dossier / ""}) {
        Classement base;
        try {
            base.ouvrir(chemin);
            // Unlike FAIL, this does not leave the test, so the second path is still tried.
            ADD_FAILURE() << chemin << " ouvert";
        } catch (const ErreurClassement& e) {
            EXPECT_NE(std::string(e.what()).find(chemin), std::string::npos) << e.what();
        }
    }
}

TEST(Curseur, SansConnexionLeve) {
    Classement base;
    Curseur curseur(base);
    EXPECT_THROW(curseur.requete_classement(), ErreurClassement);
    EXPECT_THROW(curseur.insertion_record("Zoé", 1, 0, 0.1, 0.1), ErreurClassement);
}

// Runs f in a child process without the rights of root, so that file
// permissions apply even when the tests run as root. The exit status is f's.
template <class F>
int sans_privileges(F f) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group is dropped before the user, because a process that has given up root may no
        // longer change its group. Status 100 means the rights could not be dropped.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // _exit ends the child on the spot, without running the destructors and exit handlers it
        // inherited, which belong to the parent's test run. Only the low eight bits reach the
        // parent, so f should return 0 to 255, apart from 100 and 200.
        _exit(f());
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    // 200 stands for a child that did not exit by itself, for instance one killed by a signal.
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 200;
}

TEST(Ouverture, FichierEnLectureSeuleEcrituresRefusees) {
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    {
        Classement base;
        base.ouvrir(fichier);
        Curseur(base).insertion_record("Zoé", 20, 3, 2.0, 36.54);
    }
    // Only the owner may still create files in the folder; the others may enter and read it.
    fs::permissions(dossier.chemin(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    // Write permission is taken from the owner too, since without root the child runs as the same
    // user as the test.
    fs::permissions(fichier, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string avant = contenu(fichier);

    // 0: reads work and both writes were refused with the store's error.
    const int resultat = sans_privileges([&] {
        // Exceptions are turned into statuses inside the child: 1 for a wrong list of names, 2
        // when fewer than two writes were refused as read-only, 3 when opening or reading threw.
        try {
            Classement base;
            base.ouvrir(fichier);
            Curseur curseur(base);
            if (curseur.requete_liste_noms() != std::vector<std::string>{"Zoé"})
                return 1;
            int refus = 0;
            try {
                curseur.insertion_record("Léo", 13, 0, 1.3, 16.9);
            } catch (const ErreurClassement& e) {
                refus += std::string(e.what()).find("readonly") != std::string::npos;
            }
            try {
                curseur.mise_a_jour_record(33, 10, 3.3, 98.46, "Zoé");
            } catch (const ErreurClassement& e) {
                refus += std::string(e.what()).find("readonly") != std::string::npos;
            }
            return refus == 2 ? 0 : 2;
        } catch (const ErreurClassement&) {
            return 3;
        }
    });
    EXPECT_EQ(resultat, 0);
    // Checked from the parent and byte for byte, so even a change that leaves the rows alike would
    // show.
    EXPECT_EQ(contenu(fichier), avant);
    EXPECT_EQ(sql_brut(fichier, "SELECT * FROM players"),
              (Lignes{{"Zoé", "20", "3", "2.0", "36.54"}}));
}

TEST(Globaux, ClassementEtCursor) {
    DossierTemporaire dossier;
    classement.ouvrir(dossier / "ClassementDesJoueurs.db");
    cursor.insertion_record("Zoé", 20, 0, 2.0, 40.0);
    EXPECT_EQ(cursor.requete_score("Zoé"), Valeur{40.0});
    // The same cursor worked while the store was open and must throw once it is closed. Closing
    // also comes before the temporary folder is destroyed.
    classement.fermer();
    EXPECT_THROW(cursor.requete_classement(), ErreurClassement);
}

} // namespace
