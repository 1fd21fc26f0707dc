// SPDX-License-Identifier: GPL-3.0-or-later
// Judging presses without a window: a run of presses on one target, each
// with its verdict and what the counters and the click log hold after it.
#include "round/jugement.h"

#include <gtest/gtest.h>

TEST(Jugement, SuiteDePressions) {
    const Cible cible{100, 200, 200, 300};
    struct Cas {
        int sec, x, y;
        Verdict verdict;
        int touché, raté;
        const char* journal;
    };
    const Cas cas[] = {
        // Corners and edges are inside; one pixel out is a miss.
        {100, 100, 200, Verdict::touchee, 1, 0, "{(100, 200): touché}"},
        {99, 200, 300, Verdict::touchee, 2, 0, "{(100, 200): touché, (200, 300): touché}"},
        {98, 99, 250, Verdict::ratee, 2, 1,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté}"},
        {97, 150, 301, Verdict::ratee, 2, 2,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté}"},
        // The same place again: counted again, one entry keeping its place,
        // with the latest outcome.
        {96, 100, 200, Verdict::touchee, 3, 2,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté}"},
        {95, 99, 250, Verdict::ratee, 3, 3,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté}"},
        {1, 0, 0, Verdict::ratee, 3, 4,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté, "
         "(0, 0): raté}"},
        // Time is up: inside, outside, or at a logged place, nothing changes.
        {0, 150, 250, Verdict::ignoree, 3, 4,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté, "
         "(0, 0): raté}"},
        {0, 99, 250, Verdict::ignoree, 3, 4,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté, "
         "(0, 0): raté}"},
        {0, 100, 200, Verdict::ignoree, 3, 4,
         "{(100, 200): touché, (200, 300): touché, (99, 250): raté, (150, 301): raté, "
         "(0, 0): raté}"},
    };
    int touché = 0, raté = 0;
    JournalClics stats;
    for (const Cas& k : cas) {
        SCOPED_TRACE(testing::Message() << "sec " << k.sec << " (" << k.x << ", " << k.y << ")");
        EXPECT_EQ(juger(k.sec, cible, k.x, k.y, touché, raté, stats), k.verdict);
        EXPECT_EQ(touché, k.touché);
        EXPECT_EQ(raté, k.raté);
        EXPECT_EQ(stats.texte(), k.journal);
    }
}
