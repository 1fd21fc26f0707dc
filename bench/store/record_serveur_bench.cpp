// SPDX-License-Identifier: GPL-3.0-or-later
// The record step at the end of a round on a PostgreSQL server over the
// loopback, commits reaching the disk: its median and 99th percentile, next
// to the same four statements sent by libpq alone, blocking, one after the
// other (the floor: the round trips and the commit themselves).
#include "bench/commun/serveur.h"
#include "results/record.h"
#include "store/classement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using horloge = std::chrono::steady_clock;

double centile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
}

// A record step beating the stored score every time (the costliest kind:
// read, update, commit), over a board of `lignes` rows.
void BM_EtapeRecord(benchmark::State& state) {
    const std::string connexion = banc::table_serveur(state.range(0));
    Classement base;
    base.ouvrir_serveur(connexion);
    Curseur curseur(base);
    ConnexionEssai plancher(connexion);
    plancher.sql("INSERT INTO players VALUES ('mesure', 0, 0, 0.0, 0.0), ('plancher', 0, 0, 0.0, 0.0) "
                 "ON CONFLICT DO NOTHING");
    std::vector<double> jeu_us, nu_us;
    double score = 1000.0;
    char texte[256];
    for (auto _ : state) {
        score += 1.0;
        auto t0 = horloge::now();
        if (!etape_record(curseur, "mesure", 20, 0, 2.0, score))
            state.SkipWithError("pas de record");
        auto t1 = horloge::now();
        jeu_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        std::snprintf(texte, sizeof texte,
                      "UPDATE players SET CiblesTouchées = 20, ClicsRatés = 0, CiblesParSec = 2, "
                      "Score = %.17g WHERE Pseudo = 'plancher'",
                      score);
        t0 = horloge::now();
        PQclear(PQexec(plancher.pg(), "BEGIN; LOCK TABLE players IN SHARE ROW EXCLUSIVE MODE"));
        PQclear(PQexec(plancher.pg(), "SELECT Score FROM players WHERE Pseudo = 'plancher'"));
        PQclear(PQexec(plancher.pg(), texte));
        PQclear(PQexec(plancher.pg(), "COMMIT"));
        t1 = horloge::now();
        nu_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["mediane_us"] = centile(jeu_us, 0.5);
    state.counters["p99_us"] = centile(jeu_us, 0.99);
    state.counters["libpq_mediane_us"] = centile(nu_us, 0.5);
    state.counters["libpq_p99_us"] = centile(nu_us, 0.99);
    state.counters["rapport_mediane"] = centile(jeu_us, 0.5) / centile(nu_us, 0.5);
}
BENCHMARK(BM_EtapeRecord)->Arg(1000)->Arg(1000000)->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
