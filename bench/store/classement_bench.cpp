// SPDX-License-Identifier: GPL-3.0-or-later
// The store's costs: one record step (the end of every round), and the
// ranking query through the game's cursor next to SQLite's own stepping of
// it, on real files under /tmp.
#include "bench/commun/plancher.h"
#include "commun/acces.h"
#include "results/calcul.h"
#include "results/record.h"
#include "store/classement.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The ranking query, as the game runs it.
constexpr const char* texte_classement =
    "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players "
    "ORDER BY Score DESC";

// One folder for the whole run, removed at exit.
struct Dossier {
    fs::path chemin;
    Dossier() {
        std::string modele = "/tmp/zentiro-bench-XXXXXX";
        // mkdtemp writes the real name over the six X's in place, so it needs the string's own
        // writable buffer, and modele holds a usable path only after the call.
        if (!mkdtemp(modele.data()))
            std::abort();
        chemin = modele;
    }
    ~Dossier() {
        // With an error_code, a failed removal is dropped. The throwing overload would end the
        // program from inside a destructor.
        std::error_code e;
        fs::remove_all(chemin, e);
    }
};

Dossier& dossier() {
    // Built on the first call and destroyed after main returns, so a run whose benchmarks never
    // ask for a path creates no folder.
    static Dossier d;
    return d;
}

// Per-step times, reported as their median beside Google Benchmark's mean.
class Chrono {
public:
    template <class F>
    void mesurer(F f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        // The clock is read before push_back runs, so the vector's growth stays out of the sample,
        // though it still counts in Google Benchmark's mean.
        durees_.push_back(std::chrono::duration<double, std::micro>(
                              std::chrono::steady_clock::now() - t0)
                              .count());
    }
    void rapporter(benchmark::State& state) {
        if (durees_.empty())
            return;
        // Only the middle element is put in its sorted place. With an even count it is the upper
        // of the two: samples 4, 1, 3, 2 give index 2, so 3. The samples are reordered, which is
        // harmless once the loop is over.
        std::nth_element(durees_.begin(), durees_.begin() + durees_.size() / 2, durees_.end());
        state.counters["mediane_us"] = durees_[durees_.size() / 2];
    }

private:
    std::vector<double> durees_;
};

void record_nouveau_nom(benchmark::State& state) {
    const fs::path fichier = dossier().chemin / "insertion.db";
    // Google Benchmark may call this function several times while it settles the iteration count,
    // and i restarts at 0 each time. Without the removal, "joueur 0" and the names after it would
    // already be stored.
    fs::remove(fichier);
    Classement base;
    base.ouvrir(fichier.string());
    Curseur curseur(base);
    Chrono chrono;
    long i = 0;
    for (auto _ : state) {
        const std::string nom = "joueur " + std::to_string(i++);
        chrono.mesurer([&] { etape_record(curseur, nom, 20, 3, 2.0, 36.54); });
    }
    chrono.rapporter(state);
}
BENCHMARK(record_nouveau_nom)->Unit(benchmark::kMicrosecond);

void record_battu(benchmark::State& state) {
    const fs::path fichier = dossier().chemin / "mise_a_jour.db";
    fs::remove(fichier);
    Classement base;
    base.ouvrir(fichier.string());
    Curseur curseur(base);
    // Stores the name before timing starts, so that even the first timed step meets an existing
    // row, with 0.01 against 0.0.
    etape_record(curseur, "Zoé", 0, 0, 0.0, 0.0);
    Chrono chrono;
    double score = 0;
    for (auto _ : state) {
        score += 0.01;
        chrono.mesurer([&] { benchmark::DoNotOptimize(etape_record(curseur, "Zoé", 20, 3, 2.0, score)); });
    }
    chrono.rapporter(state);
}
BENCHMARK(record_battu)->Unit(benchmark::kMicrosecond);

void record_non_battu(benchmark::State& state) {
    const fs::path fichier = dossier().chemin / "non_battu.db";
    fs::remove(fichier);
    Classement base;
    base.ouvrir(fichier.string());
    Curseur curseur(base);
    // The stored 98.46 stays above the 36.54 offered in the loop, so every iteration meets the
    // same unbeaten score.
    etape_record(curseur, "Zoé", 33, 10, 3.3, 98.46);
    Chrono chrono;
    for (auto _ : state)
        chrono.mesurer([&] { benchmark::DoNotOptimize(etape_record(curseur, "Zoé", 20, 3, 2.0, 36.54)); });
    chrono.rapporter(state);
}
BENCHMARK(record_non_battu)->Unit(benchmark::kMicrosecond);

// A leaderboard of n players with random rounds, written once per size in a
// single transaction.
std::string base_de(long n) {
    // Maps a row count to its finished file. The 100000-row board is thus shared by both
    // benchmarks that read it, and by repeated calls of either.
    static std::map<long, std::string> faites;
    if (auto i = faites.find(n); i != faites.end())
        return i->second;
    const std::string fichier = (dossier().chemin / ("classement_" + std::to_string(n) + ".db")).string();
    {
        Classement base; // creates the table exactly as the game does
        base.ouvrir(fichier);
        sqlite3* db = essai::db(base);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Values go in by position, so the binds below must follow the table's column order: name,
        // hits, misses, hits per second, score.
        sqlite3_prepare_v2(db, "INSERT INTO players VALUES(?,?,?,?,?)", -1, &st, nullptr);
        // The fixed seed gives the same rounds on each run with the same standard library, so
        // timings compare like with like.
        std::mt19937 alea(42);
        std::uniform_int_distribution<long long> touches(0, 60), rates(0, 30);
        for (long i = 0; i < n; ++i) {
            char nom[32];
            std::snprintf(nom, sizeof nom, "joueur %07ld", i);
            const long long hit = touches(alea), miss = rates(alea);
            const double hps = calcul_hps(hit);
            // SQLITE_TRANSIENT makes SQLite copy the name: the binding survives sqlite3_reset,
            // while nom is gone at the end of each turn.
            sqlite3_bind_text(st, 1, nom, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, hit);
            sqlite3_bind_int64(st, 3, miss);
            sqlite3_bind_double(st, 4, hps);
            sqlite3_bind_double(st, 5, calcul_score(hit, miss, hps));
            sqlite3_step(st);
            // A stepped statement must be reset before it accepts new values; otherwise the next
            // binds fail with SQLITE_MISUSE.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Recorded only after the commit and once base is destroyed, so a later call never finds a
    // path still being filled.
    return faites[n] = fichier;
}

// The game's cursor (its lock, its wait allowance, each row read once and
// handed over in place) next to the floor, both in every iteration so that
// the machine's load weighs on them alike. The iteration's time is the
// cursor's.
void curseur_contre_sqlite(benchmark::State& state) {
    Classement base;
    base.ouvrir(base_de(state.range(0)));
    Curseur curseur(base);
    double nue = 0, nous = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (banc::pas_de_sqlite(essai::db(base), texte_classement) != state.range(0))
            state.SkipWithError("nombre de lignes");
        // Ends the floor's time and starts the cursor's, so the two spans touch without
        // overlapping.
        const auto t1 = std::chrono::steady_clock::now();
        long n = 0;
        curseur.parcourir_classement([&](const LigneLue& l) {
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(l.genre(c));
            ++n;
        });
        const auto t2 = std::chrono::steady_clock::now();
        if (n != state.range(0))
            state.SkipWithError("nombre de lignes");
        nue += std::chrono::duration<double, std::milli>(t1 - t0).count();
        nous += std::chrono::duration<double, std::milli>(t2 - t1).count();
        // Manual time is expected in seconds, unlike the millisecond totals above.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["sqlite_ms"] = nue / double(state.iterations());
    state.counters["curseur_ms"] = nous / double(state.iterations());
    // Both totals cover the same iterations, so their ratio equals that of the means: 120 ms
    // against 100 ms gives 1.2.
    state.counters["rapport"] = nous / nue;
}
BENCHMARK(curseur_contre_sqlite)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows copied out as values, as the tests read them.
void requete_classement(benchmark::State& state) {
    Classement base;
    base.ouvrir(base_de(state.range(0)));
    Curseur curseur(base);
    for (auto _ : state) {
        // The rows are local to the iteration, so freeing them is timed along with reading them.
        const auto lignes = curseur.requete_classement();
        if (static_cast<long>(lignes.size()) != state.range(0))
            state.SkipWithError("nombre de lignes");
        benchmark::DoNotOptimize(lignes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(requete_classement)->Arg(100000)->Unit(benchmark::kMillisecond);

// Prints the ratios of this very run to the floor.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Runs are picked by the registered function's name, so renaming that benchmark without
        // changing this string would leave the closing summary empty.
        for (const Run& r : runs)
            if (banc::mesuree(r) && r.run_name.function_name == "curseur_contre_sqlite")
                lignes_.push_back(r);
    }
    // Called after the last benchmark, which puts the ratios below the whole results table.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Run& r : lignes_)
            std::printf("Requête de classement par le curseur ÷ SQLite seul, %s lignes : %.3f "
                        "(%.1f ms contre %.1f ms)\n",
                        r.run_name.args.c_str(), r.counters.at("rapport").value,
                        r.counters.at("curseur_ms").value, r.counters.at("sqlite_ms").value);
    }

private:
    // Copies, because the vector passed to ReportRuns need not outlive that call.
    std::vector<Run> lignes_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    // The reporter given here replaces the default console one, and it must stay alive until this
    // call returns.
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
