// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/journal.h"

#include <gtest/gtest.h>

TEST(JournalClics, PremierOrdreDernierResultat) {
    JournalClics j;
    j.noter({10, 20}, Issue::touché);
    j.noter({30, 40}, Issue::raté);
    j.noter({10, 20}, Issue::raté);   // same place: new outcome, old rank
    j.noter({5, 5}, Issue::touché);
    j.noter({30, 40}, Issue::touché);
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j.entrees()[0], (JournalClics::Entree{{10, 20}, Issue::raté}));
    EXPECT_EQ(j.entrees()[1], (JournalClics::Entree{{30, 40}, Issue::touché}));
    EXPECT_EQ(j.entrees()[2], (JournalClics::Entree{{5, 5}, Issue::touché}));
    EXPECT_EQ(j.texte(), "{(10, 20): raté, (30, 40): touché, (5, 5): touché}");
}

TEST(JournalClics, PositionsVoisinesDistinctes) {
    // (x, y) and (y, x), or positions that differ by one, are other entries.
    JournalClics j;
    j.noter({1, 2}, Issue::touché);
    j.noter({2, 1}, Issue::touché);
    j.noter({1, 3}, Issue::raté);
    j.noter({0, 2}, Issue::raté);
    EXPECT_EQ(j.size(), 4u);
    EXPECT_EQ(JournalClics{}.texte(), "{}");
}
