// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the store and screen benchmarks share: the floor they are measured
// against (SQLite's own stepping of the very statement the game runs), a
// clock that tells this thread's time from the machine's, and the names a
// large store is filled with.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <random>
#include <string>

namespace banc {

// Whether a run was measured to its end. Google Benchmark 1.8 (Debian 13)
// replaced the run's `error_occurred` of 1.7 (Debian 12) with `skipped`.
template <class Run>
bool mesuree(const Run& r) {
    if constexpr (requires { r.error_occurred; })
        return !r.error_occurred;
    else
        return r.skipped == decltype(r.skipped){};
}

// SQLite alone: the statement stepped, every column of every row read in its
// own kind, nothing kept. No screen built on that statement can be faster.
inline long pas_de_sqlite(sqlite3* db, const char* texte) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, texte, -1, &st, nullptr);
    long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
            }
        }
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// Wall time, and the time this thread ran: on a shared machine the wall
// clock also counts the other programs' turns.
struct Instant {
    std::chrono::steady_clock::time_point mur;
    double cpu_ms;
    static Instant maintenant() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return {std::chrono::steady_clock::now(), t.tv_sec * 1e3 + t.tv_nsec / 1e6};
    }
};
struct Duree {
    double mur_ms = 0, cpu_ms = 0;
    void ajouter(const Instant& a, const Instant& b) {
        mur_ms += std::chrono::duration<double, std::milli>(b.mur - a.mur).count();
        cpu_ms += b.cpu_ms - a.cpu_ms;
    }
};

// A name the new-name rule would accept: 5 to 15 lower-case letters, some
// accented.
inline std::string nom_au_hasard(std::mt19937& alea) {
    static const char* const lettres[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                                          "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
                                          "w", "x", "y", "z", "é", "è", "à", "ç", "ß", "œ"};
    std::uniform_int_distribution<int> longueur(5, 15), lettre(0, 31);
    std::string nom;
    for (int i = longueur(alea); i > 0; --i) nom += lettres[lettre(alea)];
    return nom;
}

}  // namespace banc
