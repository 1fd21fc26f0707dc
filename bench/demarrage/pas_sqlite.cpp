// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a large leaderboard: SQLite's own stepping of the ranking
// query the title menu runs, every column of every row read, nothing kept.
// Prints the median of 7 runs, in milliseconds.
//   pas_sqlite STORE
#include "bench/commun/plancher.h"

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    sqlite3* db = nullptr;
    if (argc != 2 || sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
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
