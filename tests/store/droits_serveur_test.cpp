// SPDX-License-Identifier: GPL-3.0-or-later
// The shared board set up as an organiser does it: tables owned by one role,
// the players' role allowed to read the board and call its function, nothing
// more. What a player can and cannot do there, the rounds the server refuses,
// the history, the upgrade of an earlier version's board, steps the game
// gives up on, and games starting together on an empty server.
#include "commun/serveur_pg.h"
#include "results/calcul.h"
#include "results/record.h"
#include "store/classement.h"
#include "progres/source.h"
#include "store/historique.h"
#include "ui/pont.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace std::chrono;
using Lignes = std::vector<std::vector<std::string>>;

ServeurEssai& serveur() { return ServeurEssai::commun(); }

ConnexionEssai& administrateur() {
    static ConnexionEssai c(serveur().connexion());
    return c;
}

// The organiser's role owns the database (and so its schema public); the
// players' role has nothing of its own. Two machines log in as the docs set
// them up: a role each, members of the players' role, four connections
// each. The players' role logs in too, for the cases that need no machine,
// with room for the rounds those cases record at once.
void roles() {
    static const bool faits = [] {
        administrateur().sql(
            "CREATE ROLE organisateur LOGIN; CREATE ROLE joueur LOGIN CONNECTION LIMIT 30; "
            "CREATE ROLE poste01 LOGIN IN ROLE joueur CONNECTION LIMIT 4; "
            "CREATE ROLE poste02 LOGIN IN ROLE joueur CONNECTION LIMIT 4; "
            "ALTER DATABASE zentiro OWNER TO organisateur; "
            "REVOKE ALL ON DATABASE zentiro FROM PUBLIC; "
            "GRANT CONNECT ON DATABASE zentiro TO joueur");
        return true;
    }();
    (void)faits;
}

// Runs the board's SQL file as the organiser would; its output and status.
int lancer_fichier(const std::string& role = "organisateur", std::string* sortie = nullptr) {
    const std::string commande = "psql -X -q -h " + serveur().dossier() + " -p " +
                                 serveur().port() + " -U " + role +
                                 " -d zentiro -v joueur=joueur -f " ZENTIRO_SQL_SERVEUR " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> f(popen(commande.c_str(), "r"), pclose);
    std::string texte;
    char tampon[512];
    while (f && std::fgets(tampon, sizeof tampon, f.get()))
        texte += tampon;
    const int statut = pclose(f.release());
    if (sortie) *sortie = texte;
    return statut;
}

void vider() {
    roles();
    administrateur().sql(
        "DROP TABLE IF EXISTS players, historique, cadence; "
        "DROP FUNCTION IF EXISTS enregistrer_partie(text, bigint, bigint, double precision, "
        "double precision); "
        "DROP FUNCTION IF EXISTS enregistrer_partie(text, bigint, bigint, double precision, "
        "double precision, text); "
        "DROP FUNCTION IF EXISTS parties_de(text); "
        "DROP FUNCTION IF EXISTS parties_depuis(timestamptz)");
}

// A round as the game computes it from its counts.
struct Partie {
    long long hit, miss;
    double hps() const { return calcul_hps(hit); }
    double score() const { return calcul_score(hit, miss, hps()); }
};

bool enregistrer(Curseur& c, const std::string& nom, Partie p) {
    return etape_record(c, nom, p.hit, p.miss, p.hps(), p.score());
}

template <class F>
std::string erreur(F f) {
    try {
        f();
    } catch (const ErreurClassement& e) {
        return e.what();
    }
    return "";
}

class Organise : public testing::Test {
protected:
    void SetUp() override {
        vider();
        ASSERT_EQ(lancer_fichier(), 0);
        base.ouvrir_serveur(serveur().connexion("joueur"));
    }
    Lignes sql(const std::string& s) { return administrateur().sql(s); }

    Classement base;
    Curseur curseur{base};
};

TEST_F(Organise, LeRoleDesJoueursNeModifiePasLesTables) {
    sql("INSERT INTO players VALUES ('zoé', 33, 10, 3.3, 98.46)");
    ConnexionEssai joueur(serveur().connexion("joueur"));
    const char* interdits[] = {
        "UPDATE players SET Score = 1e9",
        "DELETE FROM players",
        "INSERT INTO players VALUES ('faux', 1, 0, 0.1, 0.1)",
        "TRUNCATE players",
        "BEGIN; LOCK TABLE players IN SHARE ROW EXCLUSIVE MODE",
        "BEGIN; LOCK TABLE players IN EXCLUSIVE MODE",
        "SELECT * FROM players FOR UPDATE",
        "SELECT * FROM historique",
        "INSERT INTO historique (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, "
        "Role) VALUES ('x', 1, 0, 0.1, 0.1, false, 'x')",
        "DELETE FROM historique",
        "UPDATE historique SET Chronologie = 'c 0 0 0 100 100\n'",
        "SELECT Chronologie FROM historique",
        "CREATE OR REPLACE FUNCTION parties_de(text) RETURNS SETOF historique LANGUAGE sql AS "
        "'TABLE historique'",
        "ALTER TABLE players ADD COLUMN x int",
        "CREATE OR REPLACE FUNCTION enregistrer_partie(text, bigint, bigint, double precision, "
        "double precision) RETURNS boolean LANGUAGE sql AS 'SELECT true'",
    };
    for (const char* s : interdits) {
        SCOPED_TRACE(s);
        std::string e;
        try {
            joueur.sql(s);
        } catch (const std::runtime_error& x) {
            e = x.what();
        }
        EXPECT_TRUE(e.find("permission denied") != std::string::npos ||
                    e.find("must be owner") != std::string::npos)
            << e;
        joueur.sql("ROLLBACK");
    }
    EXPECT_EQ(sql("TABLE players"), (Lignes{{"zoé", "33", "10", "3.3", "98.46"}}));
    // What it may do: read the board, and add a round through the function.
    EXPECT_EQ(joueur.sql("SELECT count(*) FROM players"), (Lignes{{"1"}}));
    EXPECT_EQ(joueur.sql("SELECT enregistrer_partie('léo', 20, 0, 2.0, 40.0)"), (Lignes{{"f"}}));
}

TEST_F(Organise, RienHorsDuClassementPourUnJoueur) {
    // The file run as the docs say, by postgres: a machine's role writes
    // nothing to the server's disk but through the function.
    std::string sortie;
    ASSERT_EQ(lancer_fichier("postgres", &sortie), 0) << sortie;
    EXPECT_EQ(sortie, "");
    ConnexionEssai poste(serveur().connexion("poste01"));
    const struct {
        const char* sql;
        const char* raison;
    } cas[] = {
        {"SELECT lo_from_bytea(0, 'abc')", "permission denied for function lo_from_bytea"},
        {"SELECT lo_create(0)", "permission denied for function lo_create"},
        {"SELECT lo_creat(-1)", "permission denied for function lo_creat"},
        {"SELECT lo_put(1, 0, 'abc')", "permission denied for function lo_put"},
        {"SELECT pg_logical_emit_message(false, 'x', repeat('x', 1000))",
         "permission denied for function pg_logical_emit_message"},
        {"SELECT pg_advisory_lock(7260372465011)", "permission denied for function pg_advisory_lock"},
        {"SELECT pg_try_advisory_xact_lock(1)", "permission denied for function pg_try_advisory_xact_lock"},
        {"CREATE TEMP TABLE t (x int)", "permission denied to create temporary tables"},
        {"CREATE TABLE public.t (x int)", "permission denied for schema public"},
        {"SET temp_file_limit = -1", "permission denied to set parameter \"temp_file_limit\""},
        {"ALTER ROLE poste01 SET temp_file_limit = -1",
         "permission denied to set parameter \"temp_file_limit\""},
        // A sort spilled to disk stops at the limit.
        {"SET work_mem = '64kB'; SELECT count(*) FROM (SELECT g::text FROM "
         "generate_series(1, 50000000) g ORDER BY 1 DESC) s",
         "temporary file size exceeds temp_file_limit (102400kB)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sql);
        std::string e;
        try {
            poste.sql(c.sql);
        } catch (const std::runtime_error& x) {
            e = x.what();
        }
        EXPECT_NE(e.find(c.raison), std::string::npos) << e;
    }
    EXPECT_EQ(sql("SELECT count(*) FROM pg_largeobject_metadata"), (Lignes{{"0"}}));
    // The owner keeps its temporary tables and its advisory locks; the game
    // plays on.
    EXPECT_NO_THROW(administrateur().sql("SET ROLE organisateur; CREATE TEMP TABLE t (x int); "
                                         "DROP TABLE t; SELECT pg_advisory_xact_lock(1); "
                                         "RESET ROLE"));
    Classement jeu;
    jeu.ouvrir_serveur(serveur().connexion("poste01"));
    Curseur c(jeu);
    EXPECT_FALSE(enregistrer(c, "zoé", {20, 3}));
    // A machine still ends its own sessions (the game ends one it gave up
    // on), and no other machine's.
    ConnexionEssai autre(serveur().connexion("poste01")), voisin(serveur().connexion("poste02"));
    const std::string pid = autre.sql("SELECT pg_backend_pid()")[0][0];
    EXPECT_EQ(poste.sql("SELECT pg_terminate_backend(" + pid + ")"), (Lignes{{"t"}}));
    const std::string pid_voisin = voisin.sql("SELECT pg_backend_pid()")[0][0];
    EXPECT_THROW(poste.sql("SELECT pg_terminate_backend(" + pid_voisin + ")"),
                 std::runtime_error);
}

TEST_F(Organise, UnFloodEstRefuseAuRythmeDesParties) {
    // poste01 calls the function as fast as it can under new names; poste02
    // plays real rounds meanwhile. poste01 gets the rounds of its four
    // connections twice over, then four per 14 s; poste02 loses nothing.
    ConnexionEssai flot(serveur().connexion("poste01"));
    Classement jeu;
    jeu.ouvrir_serveur(serveur().connexion_tcp("poste02"));
    Curseur c(jeu);
    std::string refus;
    int acceptees = 0;
    const auto debut = steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        std::string nom = "flot";
        for (int n = i; n; n /= 26) nom += char('a' + n % 26);
        try {
            flot.sql("SELECT enregistrer_partie('" + nom + "', 200, 0, 20.0, 4000.0)");
            ++acceptees;
        } catch (const std::runtime_error& e) {
            refus = e.what();
        }
        if (i % 100 == 50) {
            EXPECT_EQ(erreur([&] { enregistrer(c, "léo", {20 + i / 100, 0}); }), "");
        }
    }
    const double secondes = duration<double>(steady_clock::now() - debut).count();
    EXPECT_GE(acceptees, 8);
    EXPECT_LE(acceptees, 8 + int(secondes * 4 / 14));
    EXPECT_NE(refus.find("partie refusée : le rôle poste01 enregistre plus de 4 partie(s) en 14 s"),
              std::string::npos)
        << refus;
    EXPECT_EQ(sql("SELECT count(*) FROM historique WHERE Role = 'poste01'"),
              (Lignes{{std::to_string(acceptees)}}));
    EXPECT_EQ(sql("SELECT count(*) FROM historique WHERE Role = 'poste02'"), (Lignes{{"3"}}));
    // The game sees the refusal as its usual line.
    Classement meme;
    meme.ouvrir_serveur(serveur().connexion("poste01"));
    Curseur c1(meme);
    const std::string e = erreur([&] { enregistrer(c1, "zoé", {20, 0}); });
    EXPECT_NE(e.find("partie refusée : le rôle poste01"), std::string::npos) << e;
    EXPECT_EQ(e.find('\n'), std::string::npos) << e;
    // 14 s later (the count's clock set back), four more rounds pass, no
    // fifth.
    sql("UPDATE cadence SET Moment = Moment - interval '14 s', Jetons = 0 WHERE Role = 'poste01'");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(erreur([&] { enregistrer(c1, "zoé", {20, i}); }), "") << i;
    EXPECT_NE(erreur([&] { enregistrer(c1, "zoé", {20, 9}); }).find("partie refusée : le rôle"),
              std::string::npos);
}

TEST_F(Organise, LesPartiesImpossiblesSontRefusees) {
    const struct {
        const char* nom;
        long long hit, miss;
        double hps, score;
        const char* raison;
    } cas[] = {
        {"négatif", -1, 0, -0.1, 0.1, "impossibles en 10 s"},
        {"ratés", 10, -4, 1.0, 12.0, "impossibles en 10 s"},
        {"trop", 201, 0, 20.1, 4040.1, "impossibles en 10 s"},
        {"clics", 20, 1001, 2.0, -23.25, "impossibles en 10 s"},
        {"vitesse", 20, 0, 2.5, 40.0, "cibles par seconde ne suit pas"},
        {"score", 20, 0, 2.0, 40.01, "le score 40.01 ne suit pas"},
        {"faux", 20, 0, 2.0, 1000.0, "le score 1000 ne suit pas"},
        // 36.536… rounds to 36.54: the unrounded value is not what the game
        // stores.
        {"arrondi", 20, 3, 2.0, (20 - std::sqrt(3.0)) * 2.0, "ne suit pas"},
        {"nan", 20, 0, 2.0, NAN, "ne suit pas"},
        {"infini", 20, 0, 2.0, INFINITY, "ne suit pas"},
        {"vitessenan", 20, 0, NAN, 40.0, "cibles par seconde ne suit pas"},
        {"", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
        {"Zoé", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
        {"zoé2", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
        {"zo é", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
        {"ß", 20, 0, 2.0, 40.0, nullptr}, // its capital is SS: a lower-case letter
        {"ªº", 20, 0, 2.0, 40.0, "pseudo hors de la règle"}, // lower case, no capital
        {"abcdefghijklmnop", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
        {"abcdefghijklmnoé", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
        {"abcdefghijklmné", 20, 0, 2.0, 40.0, nullptr}, // 15 letters, 16 bytes
        {"x'; drop", 20, 0, 2.0, 40.0, "pseudo hors de la règle"},
    };
    int acceptees = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string e =
            erreur([&] { etape_record(curseur, c.nom, c.hit, c.miss, c.hps, c.score); });
        if (c.raison) {
            EXPECT_NE(e.find(c.raison), std::string::npos) << e;
            EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        } else {
            EXPECT_EQ(e, "");
            ++acceptees;
        }
    }
    // Plausible rounds, rounding and signs included, are kept bit for bit.
    const Partie bonnes[] = {{0, 0}, {0, 4}, {1, 4}, {20, 3}, {33, 10}, {200, 0}, {137, 1000}};
    const char* noms[] = {"zéro", "moinszéro", "négatif", "zoé", "léo", "max", "maladroit"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(noms[i]);
        EXPECT_EQ(erreur([&] { enregistrer(curseur, noms[i], bonnes[i]); }), "");
        const auto garde = curseur.requete_score(noms[i]);
        ASSERT_TRUE(garde && std::holds_alternative<double>(*garde));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(*garde)),
                  std::bit_cast<std::uint64_t>(bonnes[i].score()));
        ++acceptees;
    }
    // Only accepted rounds reach the board and the history.
    EXPECT_EQ(sql("SELECT count(*) FROM players"), (Lignes{{std::to_string(acceptees)}}));
    EXPECT_EQ(sql("SELECT count(*) FROM historique"), (Lignes{{std::to_string(acceptees)}}));
}

TEST_F(Organise, LHistoriqueGardeChaquePartie) {
    EXPECT_FALSE(enregistrer(curseur, "zoé", {20, 3}));  // first round
    EXPECT_FALSE(enregistrer(curseur, "zoé", {10, 0}));  // worse
    EXPECT_TRUE(enregistrer(curseur, "zoé", {33, 10}));  // better
    EXPECT_FALSE(enregistrer(curseur, "zoé", {33, 10})); // equal
    EXPECT_EQ(sql("SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Role, "
                  "Adresse IS NULL FROM historique ORDER BY Numero"),
              (Lignes{{"zoé", "20", "3", "2", "36.54", "f", "joueur", "t"},
                      {"zoé", "10", "0", "1", "10", "f", "joueur", "t"},
                      {"zoé", "33", "10", "3.3", "98.46", "t", "joueur", "t"},
                      {"zoé", "33", "10", "3.3", "98.46", "f", "joueur", "t"}}));
    EXPECT_EQ(sql("TABLE players"), (Lignes{{"zoé", "33", "10", "3.3", "98.46"}}));
    // Over TCP the machine's address is kept.
    Classement autre;
    autre.ouvrir_serveur(serveur().connexion_tcp("joueur"));
    Curseur c2(autre);
    enregistrer(c2, "léo", {5, 0});
    EXPECT_EQ(sql("SELECT Adresse FROM historique WHERE Pseudo = 'léo'"), (Lignes{{"127.0.0.1"}}));
}

// The round's timing goes through the function into the round's history
// row; the players' role reads one name's rounds, and only through the
// owner's function. The previous version's games still call the function
// without the timing.
TEST_F(Organise, LaChronologieDesPartiesPasseParLesFonctions) {
    const std::string temps = "c 0 10 20 110 120\nt 420 60 70\nc 420 500 300 600 400\nr 900 5 5\n";
    EXPECT_FALSE(etape_record(curseur, "zoé", 1, 1, 0.1, 0.0, temps));
    EXPECT_TRUE(etape_record(curseur, "zoé", 2, 0, 0.2, 0.4, "c 0 0 0 100 100\n"));
    ConnexionEssai joueur(serveur().connexion("joueur"));
    EXPECT_EQ(joueur.sql("SELECT enregistrer_partie('léo', 20, 0, 2.0, 40.0)"), (Lignes{{"f"}}));
    EXPECT_EQ(sql("SELECT Pseudo, Chronologie IS NULL FROM historique ORDER BY Numero"),
              (Lignes{{"zoé", "f"}, {"zoé", "f"}, {"léo", "t"}}));
    // What the players' role reads of one name: its rounds in order, their
    // timing as the game sent it, and nothing of another name.
    EXPECT_EQ(joueur.sql("SELECT CiblesTouchées, ClicsRatés, Score, Record, Rayee, Chronologie "
                         "FROM parties_de('zoé')"),
              (Lignes{{"1", "1", "0", "f", "f", temps}, {"2", "0", "0.4", "t", "f", "c 0 0 0 100 100\n"}}));
    EXPECT_EQ(joueur.sql("SELECT count(*) FROM parties_de('personne')"), (Lignes{{"0"}}));
    // What the room's board reads: every name's rounds since a moment, with
    // the server's verdict, and still neither address nor role.
    EXPECT_EQ(joueur.sql("SELECT Pseudo, CiblesTouchées, Score, Rayee, Plausible, Raison "
                         "FROM parties_depuis('-infinity')"),
              (Lignes{{"zoé", "1", "0", "f", "t", ""},
                      {"zoé", "2", "0.4", "f", "f",
                       "chronologie en désaccord avec la manche : 0 appuis touchés et 0 ratés pour 2 "
                       "cibles touchées et 0 clics ratés"},
                      {"léo", "20", "40", "f", "f", "chronologie absente"}}));
    EXPECT_EQ(joueur.sql("SELECT count(*) FROM parties_depuis(now() + interval '1 minute')"),
              (Lignes{{"0"}}));
    // The same through the game's own reading.
    std::vector<PartieHistorique> lues;
    EXPECT_TRUE(curseur.parties("zoé", [&](const PartieHistorique& p) { lues.push_back(p); }));
    ASSERT_EQ(lues.size(), 2u);
    EXPECT_EQ(lues[0].touchees, 1);
    EXPECT_EQ(lues[0].ratees, 1);
    EXPECT_EQ(lues[0].chronologie, temps);
    EXPECT_TRUE(lues[1].record);
    EXPECT_DOUBLE_EQ(lues[1].score, 0.4);
    EXPECT_LT(lues[0].numero, lues[1].numero);
    EXPECT_EQ(lues[0].moment.size(), 24u) << lues[0].moment;
    EXPECT_EQ(lues[0].moment.back(), 'Z');
    EXPECT_EQ(lues[0].moment.substr(0, 10),
              sql("SELECT to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD')")[0][0]);
    // A timing no round can need is refused with the round: nothing written.
    const std::string e =
        erreur([&] { etape_record(curseur, "zoé", 3, 0, 0.3, 0.9, std::string(70000, 'x')); });
    EXPECT_NE(e.find("chronologie de 70000 octets"), std::string::npos) << e;
    EXPECT_EQ(sql("SELECT count(*) FROM historique"), (Lignes{{"3"}}));
    EXPECT_EQ(sql("SELECT Score FROM players WHERE Pseudo = 'zoé'"), (Lignes{{"0.4"}}));
}

// "Mes progrès" on the server: the players' role reads the names and one
// name's rounds; on an empty server, even as the owner, it creates nothing
// and says what is missing.
TEST_F(Organise, MesProgresLitSansRienCreer) {
    EXPECT_FALSE(etape_record(curseur, "zoé", 1, 1, 0.1, 0.0, "c 0 1 1 101 101\n"));
    EXPECT_FALSE(etape_record(curseur, "léo", 2, 0, 0.2, 0.4, ""));
    auto source = source_selon(serveur().connexion("joueur"), "/nulle/part");
    EXPECT_EQ(source->noms(), (std::vector<std::string>{"léo", "zoé"}));
    const auto p = source->parties("zoé");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].chronologie, "c 0 1 1 101 101\n");
    EXPECT_EQ(p[0].touchees, 1);
    vider();
    auto vide = source_selon(serveur().connexion("organisateur"), "/nulle/part");
    const std::string e = erreur([&] { vide->noms(); });
    EXPECT_NE(e.find("la table players manque : l'administrateur doit lancer"), std::string::npos) << e;
    EXPECT_EQ(sql("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), (Lignes{{"0"}}));
}

// A board of the previous version whose owner has not run this version's
// file: the game of the players' role cannot bring it up to date, and still
// records its rounds there, without their timing.
TEST_F(Organise, UnServeurSansLaChronologieGardeLesParties) {
    sql("DROP FUNCTION enregistrer_partie(text, bigint, bigint, double precision, double "
        "precision, text)");
    Classement ancien;
    ancien.ouvrir_serveur(serveur().connexion("joueur"));
    Curseur c(ancien);
    EXPECT_FALSE(etape_record(c, "zoé", 1, 0, 0.1, 0.1, "c 0 0 0 100 100\nt 5 1 1\nc 5 0 0 100 100\n"));
    EXPECT_EQ(sql("SELECT Pseudo, Chronologie IS NULL FROM historique"), (Lignes{{"zoé", "t"}}));
    EXPECT_EQ(sql("SELECT Pseudo, Score FROM players"), (Lignes{{"zoé", "0.1"}}));
}

TEST_F(Organise, AppelsSimultanesPourUnNom) {
    // Eight games send the same better round for one name at once: the row
    // is written once, one game announces the record, every round is kept.
    sql("INSERT INTO players VALUES ('même', 10, 0, 1.0, 10.0)");
    for (int tour = 0; tour < 5; ++tour) {
        sql("UPDATE players SET Score = 10.0 WHERE Pseudo = 'même'");
        constexpr int n = 8;
        std::vector<std::unique_ptr<Classement>> bases;
        for (int i = 0; i < n; ++i) {
            bases.push_back(std::make_unique<Classement>());
            bases.back()->ouvrir_serveur(serveur().connexion_tcp("joueur"));
        }
        std::barrier depart(n);
        std::atomic<int> records = 0, echecs = 0;
        std::vector<std::thread> fils;
        for (int i = 0; i < n; ++i)
            fils.emplace_back([&, i] {
                Curseur c(*bases[i]);
                depart.arrive_and_wait();
                try {
                    records += enregistrer(c, "même", {20, 0});
                } catch (const ErreurClassement&) {
                    ++echecs;
                }
            });
        for (auto& f : fils) f.join();
        EXPECT_EQ(echecs, 0);
        EXPECT_EQ(records, 1);
    }
    EXPECT_EQ(sql("SELECT Score FROM players"), (Lignes{{"40"}}));
    EXPECT_EQ(sql("SELECT count(*), count(*) FILTER (WHERE Record) FROM historique"),
              (Lignes{{"40", "5"}}));
}

TEST_F(Organise, ScoreStockeNonFini) {
    for (const char* valeur : {"NaN", "Infinity", "-Infinity"}) {
        SCOPED_TRACE(valeur);
        sql("DELETE FROM players; INSERT INTO players VALUES ('bloqué', 1, 0, 0.1, '" +
            std::string(valeur) + "')");
        const std::string e = erreur([&] { enregistrer(curseur, "bloqué", {20, 0}); });
        EXPECT_NE(e.find("le Score de 'bloqué' n'est pas un nombre fini : " + std::string(valeur)),
                  std::string::npos)
            << e;
    }
}

TEST(Mise, AJourDepuisLaVersionPrecedente) {
    // The board as the previous version made it, the players' role allowed
    // to write it, rows in it: the file keeps every row bit for bit and
    // takes the old rights back; run twice, it changes nothing more.
    vider();
    auto& a = administrateur();
    a.sql("SET ROLE organisateur; "
          "CREATE TABLE IF NOT EXISTS players (Pseudo TEXT COLLATE \"C\" NOT NULL PRIMARY KEY, "
          "CiblesTouchées BIGINT NOT NULL, ClicsRatés BIGINT NOT NULL, CiblesParSec DOUBLE "
          "PRECISION NOT NULL, Score DOUBLE PRECISION NOT NULL); "
          "GRANT SELECT, INSERT, UPDATE ON players TO joueur; "
          "INSERT INTO players VALUES ('zoé', 33, 10, 3.3, 98.46), ('Ancien', 7, 2, 0.7, 1e300), "
          "('moins', 0, 4, 0, '-0'); RESET ROLE");
    const std::string lire = "SELECT Pseudo, CiblesTouchées, ClicsRatés, "
                             "float8send(CiblesParSec), float8send(Score) FROM players ORDER BY 1";
    const Lignes avant = a.sql(lire);
    // A game of that version still running: it wrote with UPDATE.
    ConnexionEssai ancien_jeu(serveur().connexion("joueur"));
    ancien_jeu.sql("UPDATE players SET Score = 99.0 WHERE Pseudo = 'zoé'");
    a.sql("UPDATE players SET Score = 98.46 WHERE Pseudo = 'zoé'");
    std::string sortie;
    ASSERT_EQ(lancer_fichier("organisateur", &sortie), 0) << sortie;
    // The one thing it says: what only a superuser could have taken away.
    EXPECT_EQ(sortie.find("ERROR"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("organisateur n'est pas superutilisateur : les grands objets, "
                          "pg_logical_emit_message et les verrous consultatifs"),
              std::string::npos)
        << sortie;
    EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 1) << sortie;
    EXPECT_EQ(a.sql(lire), avant);
    EXPECT_THROW(ancien_jeu.sql("UPDATE players SET Score = 99.0 WHERE Pseudo = 'zoé'"),
                 std::runtime_error);
    EXPECT_EQ(a.sql("SELECT has_table_privilege('joueur', 'players', 'INSERT'), "
                    "has_table_privilege('joueur', 'players', 'UPDATE'), "
                    "has_table_privilege('joueur', 'players', 'SELECT')"),
              (Lignes{{"f", "f", "t"}}));
    EXPECT_EQ(a.sql("SELECT count(*) FROM historique"), (Lignes{{"0"}}));
    ASSERT_EQ(lancer_fichier("organisateur", &sortie), 0) << sortie;
    EXPECT_EQ(a.sql(lire), avant);
    // The new game plays on the old rows.
    Classement base;
    base.ouvrir_serveur(serveur().connexion("joueur"));
    Curseur curseur(base);
    EXPECT_FALSE(enregistrer(curseur, "zoé", {20, 3}));
    EXPECT_TRUE(enregistrer(curseur, "moins", {1, 0}));
    // Run by the players' role, or without naming it, the file refuses.
    EXPECT_NE(lancer_fichier("joueur", &sortie), 0);
    EXPECT_NE(sortie.find("pas avec le rôle des joueurs"), std::string::npos) << sortie;
}

TEST(Mise, LeJeuSansDroitsSignaleLeFichierALancer) {
    // The players' role on an empty server, or on an earlier version's
    // board: the game stops at start and says what the organiser must run.
    vider();
    Classement base;
    std::string e = erreur([&] { base.ouvrir_serveur(serveur().connexion("joueur")); });
    EXPECT_NE(e.find("la table players manque et ce rôle ne peut pas la créer"), std::string::npos)
        << e;
    EXPECT_NE(e.find("classement_serveur.sql"), std::string::npos) << e;
    administrateur().sql(
        "SET ROLE organisateur; CREATE TABLE players (Pseudo TEXT COLLATE \"C\" NOT NULL PRIMARY "
        "KEY, CiblesTouchées BIGINT NOT NULL, ClicsRatés BIGINT NOT NULL, CiblesParSec DOUBLE "
        "PRECISION NOT NULL, Score DOUBLE PRECISION NOT NULL); GRANT SELECT ON players TO "
        "joueur; RESET ROLE");
    e = erreur([&] { base.ouvrir_serveur(serveur().connexion("joueur")); });
    EXPECT_NE(e.find("la fonction enregistrer_partie manque"), std::string::npos) << e;
    // The owner's own game brings the board up to date by itself.
    EXPECT_NO_THROW(base.ouvrir_serveur(serveur().connexion("organisateur")));
}

TEST(Demarrage, PlusieursJeuxSurUnServeurVide) {
    // Ten games of the owner's role start together on an empty server:
    // every one starts, and there is one board.
    for (int tour = 0; tour < 5; ++tour) {
        vider();
        constexpr int n = 10;
        std::barrier depart(n);
        std::vector<std::string> erreurs(n);
        std::vector<std::thread> fils;
        for (int i = 0; i < n; ++i)
            fils.emplace_back([&, i] {
                Classement base;
                depart.arrive_and_wait();
                erreurs[i] = erreur(
                    [&] { base.ouvrir_serveur(serveur().connexion_tcp("organisateur")); });
            });
        for (auto& f : fils) f.join();
        for (const auto& e : erreurs) EXPECT_EQ(e, "");
    }
    EXPECT_EQ(administrateur().sql("SELECT count(*) FROM pg_tables WHERE tablename IN "
                                   "('players', 'historique')"),
              (Lignes{{"2"}}));
}

// The game's sessions still on the server: none may stay behind a step the
// game gave up (the game's own connection, idle between steps, may). A
// backend needs a moment to see its cancel.
int sessions_du_jeu(const std::string& ou = "state <> 'idle'") {
    int n = 0;
    for (int i = 0; i < 30; ++i) {
        n = std::stoi(administrateur().sql(
            "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'zentiro' AND " +
            ou)[0][0]);
        if (n == 0) break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    return n;
}

TEST_F(Organise, EtapesAbandonneesNeLaissentRienSurLeServeur) {
    // Another session holds the board. The step held up by it (which the
    // server ends just before the game's allowance), and the steps that end
    // on the close, leave no backend waiting; the lock's holder then finds
    // the board as it left it.
    ConnexionEssai tenant(serveur().connexion());
    tenant.sql("BEGIN; LOCK TABLE players IN ACCESS EXCLUSIVE MODE");
    const auto debut = steady_clock::now();
    const std::string e = erreur([&] { enregistrer(curseur, "pressé", {20, 0}); });
    EXPECT_LT(steady_clock::now() - debut, milliseconds(5600));
    EXPECT_NE(e.find("canceling statement due to"), std::string::npos) << e;
    EXPECT_EQ(sessions_du_jeu(), 0);
    for (int i = 0; i < 5; ++i) {
        ui::ouvrir();
        std::thread fermeture([] {
            std::this_thread::sleep_for(milliseconds(300));
            ui::fermer();
        });
        const std::string f = erreur([&] { enregistrer(curseur, "fermé", {20, 0}); });
        fermeture.join();
        EXPECT_NE(f.find("jeu fermé"), std::string::npos) << f;
    }
    ui::ouvrir();
    EXPECT_EQ(sessions_du_jeu(), 0);
    tenant.sql("COMMIT");
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(sql("SELECT count(*) FROM players"), (Lignes{{"0"}}));
}

TEST_F(Organise, SansReponseLIssueEstInconnue) {
    // The server stops answering once the round was sent (its backend
    // frozen, as a stalled machine would leave it): the game gives up at its
    // allowance without saying the round was not stored. The backend runs
    // again only well after the game gave up, with the round still unread in
    // its socket: a cancel reaching it then would be ignored and the round
    // stored; nothing of it may be left.
    curseur.requete_liste_noms();
    // The sessions of earlier tests' games may take a moment to leave the
    // server's list: the one frozen must be this game's.
    for (int i = 0; i < 50 && sql("SELECT count(*) FROM pg_stat_activity WHERE "
                                  "application_name = 'zentiro'")[0][0] != "1";
         ++i)
        std::this_thread::sleep_for(milliseconds(100));
    const std::string pid =
        sql("SELECT pid FROM pg_stat_activity WHERE application_name = 'zentiro'")[0][0];
    ASSERT_EQ(kill(std::stoi(pid), SIGSTOP), 0);
    const auto debut = steady_clock::now();
    std::string e;
    try {
        enregistrer(curseur, "gelé", {20, 0});
    } catch (const IssueInconnue& x) {
        e = x.what();
    }
    const auto duree = steady_clock::now() - debut;
    std::this_thread::sleep_for(milliseconds(500));
    kill(std::stoi(pid), SIGCONT);
    EXPECT_NE(e.find("pas de réponse du serveur dans le délai de 5 s après l'envoi"),
              std::string::npos)
        << e;
    EXPECT_LT(duree, milliseconds(5600));
    EXPECT_EQ(sessions_du_jeu("pid = " + pid), 0);
    EXPECT_EQ(sql("SELECT count(*) FROM players"), (Lignes{{"0"}}));
    // A refusal is an answer: a plain failure.
    try {
        enregistrer(curseur, "Refusé", {20, 0});
        ADD_FAILURE() << "partie acceptée";
    } catch (const IssueInconnue&) {
        ADD_FAILURE() << "issue inconnue pour un refus";
    } catch (const ErreurClassement&) {
    }
}

TEST_F(Organise, LesReglagesDuRoleNeChangentPasLaSession) {
    // The players' role sets its own defaults; the game's sessions keep
    // theirs.
    ConnexionEssai joueur(serveur().connexion("joueur"));
    joueur.sql("ALTER ROLE joueur SET search_path = nulle_part; "
               "ALTER ROLE joueur SET default_transaction_read_only = on; "
               "ALTER ROLE joueur SET statement_timeout = 1; "
               "ALTER ROLE joueur SET default_transaction_isolation = serializable");
    Classement autre;
    autre.ouvrir_serveur(serveur().connexion("joueur"));
    Curseur c(autre);
    EXPECT_FALSE(enregistrer(c, "réglé", {20, 3}));
    EXPECT_EQ(c.requete_liste_noms(), std::vector<std::string>{"réglé"});
    administrateur().sql("ALTER ROLE joueur RESET ALL");
}

} // namespace
