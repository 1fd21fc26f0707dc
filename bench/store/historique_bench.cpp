// SPDX-License-Identifier: GPL-3.0-or-later
// The record step with its history row against the record step alone, side
// by side in one run: the two alternate, round after round, on the same
// leaderboard file, with a history file already holding 1,000 or 1,000,000
// rounds. Reported: each one's median and 99th percentile, and their ratios.
#include "results/calcul.h"
#include "results/historique.h"
#include "results/record.h"
#include "store/classement.h"
#include "store/historique.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A round's timing of the usual size: 40 hits, 10 misses.
std::string chronologie_type() {
    std::string s = "c 0 100 100 200 200\n";
    long long t = 0;
    for (int i = 0; i < 50; ++i) {
        t += 190;
        if (i % 5 == 4) {
            s += "r " + std::to_string(t) + " 900 600\n";
        } else {
            s += "t " + std::to_string(t) + " 150 150\n";
            s += "c " + std::to_string(t) + " 640 300 740 400\n";
        }
    }
    return s;
}

// A history of n rounds under 1,000 names, written once in one
// transaction by SQLite itself.
void remplir(const std::string& chemin, long n) {
    { HistoriqueFichier h(chemin, false); }
    sqlite3* db = nullptr;
    sqlite3_open(chemin.c_str(), &db);
    const std::string texte =
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(n) +
        ") INSERT INTO parties(Moment, Pseudo, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, "
        "Score, Record, Chronologie) SELECT '2026-12-19T10:00:00.000Z', 'joueur ' || (i % 1000), "
        "20, 3, 2.0, 36.54, 0, 'c 0 1 1 101 101' || char(10) FROM n; COMMIT";
    if (sqlite3_exec(db, texte.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_close(db);
}

double rang(std::vector<double> v, double q) {
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[k];
}

void record_et_historique(benchmark::State& state) {
    std::string modele = "/tmp/zentiro-bench-XXXXXX";
    if (!mkdtemp(modele.data())) std::abort();
    const fs::path dossier = modele;
    const std::string tableau = (dossier / "ClassementDesJoueurs.db").string();
    remplir(chemin_historique(tableau), state.range(0));
    classement.ouvrir(tableau);
    const std::string temps = chronologie_type();
    std::vector<double> seul, avec;
    double score = 0;
    using horloge = std::chrono::steady_clock;
    for (auto _ : state) {
        // Every round beats the last: each step writes the leaderboard.
        score += 0.01;
        const auto t0 = horloge::now();
        const bool r = etape_record(cursor, "zoé", 20, 3, 2.0, score);
        const auto t1 = horloge::now();
        score += 0.01;
        const auto t2 = horloge::now();
        const bool r2 = etape_record(cursor, "zoé", 20, 3, 2.0, score);
        etape_historique("zoé", 20, 3, 2.0, score, r2, temps);
        const auto t3 = horloge::now();
        // As the game does once the results screen is complete, untimed:
        // nobody waits on it there.
        ranger_historique();
        benchmark::DoNotOptimize(r);
        seul.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        avec.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
    }
    fermer_historique();
    classement.fermer();
    const double ms = rang(seul, 0.5), ma = rang(avec, 0.5);
    const double ps = rang(seul, 0.99), pa = rang(avec, 0.99);
    state.counters["seul_mediane_us"] = ms;
    state.counters["avec_mediane_us"] = ma;
    state.counters["seul_p99_us"] = ps;
    state.counters["avec_p99_us"] = pa;
    state.counters["rapport_mediane"] = ma / ms;
    state.counters["rapport_p99"] = pa / ps;
    std::error_code e;
    fs::remove_all(dossier, e);
}
BENCHMARK(record_et_historique)->Arg(1000)->Arg(1000000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
