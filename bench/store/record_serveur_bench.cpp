// SPDX-License-Identifier: GPL-3.0-or-later
// The record step at the end of a round on a PostgreSQL server over the
// loopback, commits reaching the disk: its median and 99th percentile, next
// to the same single call of the board's function sent by libpq alone,
// blocking (the floor: one round trip and the commit), and to the four
// statements the step sent before (a table lock, the read, the update and
// the commit, each waiting for its answer).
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

double us(horloge::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A record step beating the stored score every time (the costliest kind:
// read, update, history, commit), over a board of `lignes` rows. The three
// ways take turns, each on a name of its own whose score is set back
// between the turns, outside the timing.
void BM_EtapeRecord(benchmark::State& state) {
    const std::string connexion = banc::table_serveur(state.range(0));
    Classement base;
    base.ouvrir_serveur(connexion);
    Curseur curseur(base);
    ConnexionEssai plancher(connexion);
    plancher.sql("INSERT INTO players VALUES ('mesure', 0, 0, 0.0, 0.0), "
                 "('appel', 0, 0, 0.0, 0.0), ('ancienne', 0, 0, 0.0, 0.0) ON CONFLICT DO NOTHING");
    std::vector<double> jeu_us, appel_us, ancienne_us;
    for (auto _ : state) {
        plancher.sql("UPDATE players SET Score = 0 WHERE Pseudo IN ('mesure', 'appel', 'ancienne')");
        auto t0 = horloge::now();
        if (!etape_record(curseur, "mesure", 20, 0, 2.0, 40.0))
            state.SkipWithError("pas de record");
        jeu_us.push_back(us(horloge::now() - t0));

        t0 = horloge::now();
        PQclear(PQexec(plancher.pg(), "SELECT enregistrer_partie('appel', 20, 0, 2.0, 40.0)"));
        appel_us.push_back(us(horloge::now() - t0));

        t0 = horloge::now();
        PQclear(PQexec(plancher.pg(), "BEGIN; LOCK TABLE players IN SHARE ROW EXCLUSIVE MODE"));
        PQclear(PQexec(plancher.pg(), "SELECT Score FROM players WHERE Pseudo = 'ancienne'"));
        PQclear(PQexec(plancher.pg(),
                       "UPDATE players SET CiblesTouchées = 20, ClicsRatés = 0, CiblesParSec = 2, "
                       "Score = 40 WHERE Pseudo = 'ancienne'"));
        PQclear(PQexec(plancher.pg(), "COMMIT"));
        ancienne_us.push_back(us(horloge::now() - t0));
    }
    state.counters["mediane_us"] = centile(jeu_us, 0.5);
    state.counters["p99_us"] = centile(jeu_us, 0.99);
    state.counters["appel_libpq_mediane_us"] = centile(appel_us, 0.5);
    state.counters["appel_libpq_p99_us"] = centile(appel_us, 0.99);
    state.counters["quatre_instructions_mediane_us"] = centile(ancienne_us, 0.5);
    state.counters["quatre_instructions_p99_us"] = centile(ancienne_us, 0.99);
    state.counters["rapport_appel"] = centile(jeu_us, 0.5) / centile(appel_us, 0.5);
    state.counters["rapport_quatre"] = centile(jeu_us, 0.5) / centile(ancienne_us, 0.5);
}
BENCHMARK(BM_EtapeRecord)->Arg(1000)->Arg(1000000)->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
