// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: plays random rounds for ever on the database given as first
// argument and records each one through the game's record step. After each
// step has returned it writes "name index, hits, misses" as one line, so
// whoever reads the line knows that step's write, if any, is committed.
#include "ecrivain_noms.h"
#include "results/calcul.h"
#include "results/record.h"
#include "store/classement.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage : %s base.db graine\n", argv[0]);
        return 2;
    }
    classement.ouvrir(argv[1]);
    std::mt19937 alea(static_cast<unsigned>(std::atoi(argv[2])));
    std::uniform_int_distribution<std::size_t> qui(0, noms_ecrivain.size() - 1);
    std::uniform_int_distribution<long long> touches(0, 60), rates(0, 30);
    for (;;) {
        const std::size_t i = qui(alea);
        const long long hit = touches(alea), miss = rates(alea);
        const double hps = calcul_hps(hit);
        etape_record(cursor, std::string(noms_ecrivain[i]), hit, miss, hps,
                     calcul_score(hit, miss, hps));
        char ligne[64];
        const int n = std::snprintf(ligne, sizeof ligne, "%zu %lld %lld\n", i, hit, miss);
        // One write per line: a pipe never splits writes this small.
        if (write(STDOUT_FILENO, ligne, static_cast<std::size_t>(n)) != n)
            return 1;
    }
}
