// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a large leaderboard: SQLite's own stepping of the ranking
// query the title menu runs, every column of every row read, nothing kept.
//   pas_sqlite STORE [ROUNDS]
// Prints the median of ROUNDS steppings (7 unless told), in milliseconds.
// With ROUNDS 1 it times the first stepping of a fresh process, as the game
// pays it at start: SQLite's page cache and sorter, and the heap under them,
// are memory the kernel hands out for the first time, page by page. Run it
// that way in several processes to get the floor of a start.
#include "bench/commun/plancher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    sqlite3* db = nullptr;
    if (argc < 2 || argc > 3 || sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    const int tours = argc == 3 ? std::max(1, std::atoi(argv[2])) : 7;
    std::vector<double> ms;
    for (int i = 0; i < tours; ++i) {
        const auto debut = banc::Instant::maintenant();
        banc::pas_de_sqlite(db, "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score "
                                "FROM players ORDER BY Score DESC");
        banc::Duree d;
        d.ajouter(debut, banc::Instant::maintenant());
        ms.push_back(d.mur_ms);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f\n", ms[ms.size() / 2]);
    sqlite3_close(db);
    return 0;
}
