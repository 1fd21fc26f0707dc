// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A throwaway PostgreSQL cluster for the benchmarks, reached over the
// loopback as a machine of a computer room would reach its server, and the
// floor a screen on the server is measured against: libpq's own fetch of
// the very statement the game runs.
#include "bench/commun/plancher.h"
#include "commun/serveur_pg.h"
#include "results/calcul.h"

#include <libpq-fe.h>

#include <map>
#include <random>
#include <string>

namespace banc {

// The benchmarks' cluster, with the durability the tests' cluster goes
// without: a commit waits for its log to reach the disk, as on a real server.
inline ServeurEssai& serveur() {
    static ServeurEssai& s = [] () -> ServeurEssai& {
        ServeurEssai& s = ServeurEssai::commun();
        ConnexionEssai c(s.connexion());
        c.sql("ALTER SYSTEM SET fsync = on");
        c.sql("ALTER SYSTEM SET full_page_writes = on");
        c.sql("SELECT pg_reload_conf()");
        return s;
    }();
    return s;
}

// The table `players` holding n rows, as the game writes them (the same
// names and rounds as the file benchmarks), made once per size in a
// database of its own; returns that database's connection string.
inline std::string table_serveur(long n) {
    static std::map<long, std::string> faites;
    auto& connexion = faites[n];
    if (!connexion.empty()) return connexion;
    const std::string base = "banc" + std::to_string(n);
    ConnexionEssai(serveur().connexion()).sql("CREATE DATABASE " + base);
    connexion = "postgresql://postgres@127.0.0.1:" + serveur().port() + "/" + base;
    ConnexionEssai c(connexion);
    c.sql("CREATE TABLE players (Pseudo TEXT COLLATE \"C\" NOT NULL PRIMARY KEY, "
          "CiblesTouchées BIGINT NOT NULL, ClicsRatés BIGINT NOT NULL, "
          "CiblesParSec DOUBLE PRECISION NOT NULL, Score DOUBLE PRECISION NOT NULL)");
    c.sql("CREATE TEMP TABLE arrivee (LIKE players)");
    PQclear(PQexec(c.pg(), "COPY arrivee FROM STDIN"));
    std::mt19937 alea(42);
    std::uniform_int_distribution<int> touches(0, 60), rates(0, 30);
    std::string lot;
    char reel[64];
    for (long i = 0; i < n; ++i) {
        const int hit = touches(alea), miss = rates(alea);
        const double hps = calcul_hps(hit);
        lot += nom_au_hasard(alea);
        std::snprintf(reel, sizeof reel, "\t%d\t%d\t%.17g\t%.17g\n", hit, miss, hps,
                      calcul_score(hit, miss, hps));
        lot += reel;
        if (lot.size() > (1 << 20) || i + 1 == n) {
            PQputCopyData(c.pg(), lot.data(), static_cast<int>(lot.size()));
            lot.clear();
        }
    }
    PQputCopyEnd(c.pg(), nullptr);
    PQclear(PQgetResult(c.pg()));
    // Names drawn twice keep their first row; the table then holds a few
    // less than n, topped up with numbered names.
    c.sql("INSERT INTO players SELECT DISTINCT ON (Pseudo) * FROM arrivee ORDER BY Pseudo");
    const long manque = n - std::stol(c.sql("SELECT count(*) FROM players")[0][0]);
    c.sql("INSERT INTO players SELECT 'n' || i, 1, 0, 0.1, 0.1 FROM generate_series(1, " +
          std::to_string(manque) + ") i");
    c.sql("VACUUM ANALYZE players");
    return connexion;
}

// libpq alone: the statement sent and its whole answer fetched in the form
// the game asks for (binary), every value of every row reached, nothing
// kept. No screen built on that statement can be faster.
inline long pas_de_libpq(PGconn* c, const char* texte) {
    PGresult* r = PQexecParams(c, texte, 0, nullptr, nullptr, nullptr, nullptr, 1);
    const int lignes = PQntuples(r), colonnes = PQnfields(r);
    for (int i = 0; i < lignes; ++i)
        for (int j = 0; j < colonnes; ++j) {
            benchmark::DoNotOptimize(PQgetvalue(r, i, j));
            benchmark::DoNotOptimize(PQgetlength(r, i, j));
        }
    PQclear(r);
    return lignes;
}

}  // namespace banc
