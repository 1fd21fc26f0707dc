// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/cible.h"

#include <gtest/gtest.h>

#include <array>

TEST(Cible, ZoneDeTirBordsCompris) {
    const Cible c{100, 200, 200, 300};
    struct Cas { int x, y; bool touche; };
    // The four corners and the centre hit; one pixel beyond each side, or diagonally off a corner,
    // misses. Both bounds count, so x from 100 to 200 is 101 hit columns.
    const Cas cas[] = {
        {100, 200, true}, {200, 300, true}, {100, 300, true}, {200, 200, true},
        {150, 250, true}, {99, 250, false}, {201, 250, false}, {150, 199, false},
        {150, 301, false}, {99, 199, false},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(dans_cible(c, k.x, k.y), k.touche) << k.x << "," << k.y;
}

TEST(Cible, UniformeEtToujoursSurLeCanevas) {
    // 10 buckets per axis; with 200 000 draws each expects 20 000, and a
    // uniform draw stays within a few hundred of it.
    constexpr int N = 200000;
    std::array<int, 10> bx{}, by{};
    int xmin = 9999, xmax = -1, ymin = 9999, ymax = -1;
    for (int i = 0; i < N; ++i) {
        const Cible c = cible_au_hasard();
        // These checks also guard the bucket indexes below: a failed ASSERT leaves the test before
        // an out-of-range corner can index past the arrays.
        ASSERT_EQ(c.x2, c.x1 + 100);
        ASSERT_EQ(c.y2, c.y1 + 100);
        ASSERT_GE(c.x1, 0);
        ASSERT_LE(c.x2, 1280);
        ASSERT_GE(c.y1, 0);
        ASSERT_LE(c.y2, 720);
        xmin = std::min(xmin, c.x1), xmax = std::max(xmax, c.x1);
        ymin = std::min(ymin, c.y1), ymax = std::max(ymax, c.y1);
        // x1 has 1181 possible values, 0 to 1180, so 1180 * 10 / 1181 gives 9, the last bucket.
        ++bx[c.x1 * 10 / 1181];
        ++by[c.y1 * 10 / 621];
    }
    // With this many draws, a uniform corner all but surely reaches both ends of each axis.
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 1180);
    EXPECT_EQ(ymin, 0);
    EXPECT_EQ(ymax, 620);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(bx[i], N / 10, 1200) << "x bucket " << i;
        EXPECT_NEAR(by[i], N / 10, 1200) << "y bucket " << i;
    }
}
