// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on the edges of a target at every scale of a high-density screen:
// the screen pixels on each side of each edge of the drawn outline, found in
// exact arithmetic, handed to the mapping as Qt hands them over (divided by
// the scale in floating point), judged by the round's own rule.
#include "round/cible.h"
#include "ui/echelle.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using ui::Echelle;

TEST(Echelle, RatiosExacts) {
    const struct {
        double ratio;
        std::int64_t num, den;
    } cas[] = {{1.0, 1, 1},   {1.25, 5, 4}, {1.5, 3, 2},       {1.75, 7, 4},
               {2.0, 2, 1},   {3.0, 3, 1},  {4.0 / 3.0, 4, 3}, {1.1, 11, 10}};
    for (const auto& c : cas) {
        const Echelle e = ui::echelle_de(c.ratio);
        EXPECT_EQ(e.num, c.num) << c.ratio;
        EXPECT_EQ(e.den, c.den) << c.ratio;
    }
}

TEST(Echelle, PixelLogiqueArrondiVersLeBas) {
    // Screen pixel 4 at scale 3/2 has its centre on logical 3 exactly; -1
    // has its centre at -1/3.
    EXPECT_EQ(ui::pixel_logique(4, {3, 2}), 3);
    EXPECT_EQ(ui::pixel_logique(3, {3, 2}), 2);
    EXPECT_EQ(ui::pixel_logique(-1, {3, 2}), -1);
    EXPECT_EQ(ui::pixel_logique(-2, {3, 2}), -1);
    EXPECT_EQ(ui::pixel_logique(-3, {3, 2}), -2);
    EXPECT_EQ(ui::pixel_logique(-1, {1, 1}), -1);
}

// The first screen pixel whose centre lies at or after the logical place
// b / 1 at scale e: the smallest p with (p + 1/2) * den >= b * num.
std::int64_t premier_au_dela(std::int64_t b, Echelle e) {
    const std::int64_t a = 2 * b * e.num - e.den, d = 2 * e.den;  // p >= a / d
    return a >= 0 ? (a + d - 1) / d : -((-a) / d);
}

// What the canvas does with a press on screen pixel p of a window at that
// scale, the window standing `origine` screen pixels from the screen's
// corner. Qt gives the position in the window as the position on the
// screen, divided by the scale, less the window's place, divided too: a few
// ulps off p / ratio, on either side. The canvas takes it to a logical pixel.
int juge(std::int64_t p, double ratio, std::int64_t origine) {
    const double position = double(p + origine) / ratio - double(origine) / ratio;
    return int(ui::pixel_logique(ui::pixel_ecran(position, ratio), ui::echelle_de(ratio)));
}

TEST(Echelle, BordsDeLaCibleATouteEchelle) {
    // The outline, 2 logical pixels wide, runs along the target's edges:
    // from x1 - 1 to x1 + 1 on the left, from x2 - 1 to x2 + 1 on the right.
    // A screen pixel is a hit when its centre lies on the target's own
    // pixels, from x1 to x2 + 1: the right outline's every drawn pixel, the
    // inner half of the left one, as at scale 1. Judging is the same on
    // both axes, so x alone is walked, over every place a target can take.
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        const Echelle e = ui::echelle_de(ratio);
        int fautes = 0;
        for (int x1 = 0; x1 <= x1_max && fautes < 5; ++x1) {
            const int x2 = x1 + cote_cible;
            const Cible c{x1, 0, x2, cote_cible};
            // Each boundary of the drawn outline, and of the hit zone: the
            // screen pixel just before it and the one just after.
            for (const int bord : {x1 - 1, x1, x1 + 1, x2 - 1, x2 + 1}) {
                const std::int64_t apres = premier_au_dela(bord, e);
                for (const std::int64_t p : {apres - 1, apres}) {
                    const bool dedans = 2 * x1 * e.num <= (2 * p + 1) * e.den &&
                                        (2 * p + 1) * e.den < 2 * (x2 + 1) * e.num;
                    for (const std::int64_t origine : {0, 1, 7, 333}) {
                        const int x = juge(p, ratio, origine);
                        if (dans_cible(c, x, 50) == dedans) continue;
                        ++fautes;
                        ADD_FAILURE() << "échelle " << ratio << ", cible " << x1 << ".." << x2
                                      << ", pixel d'écran " << p << " (fenêtre à " << origine
                                      << ") jugé en " << x
                                      << (dedans ? " : raté au lieu de touché"
                                                 : " : touché au lieu de raté");
                    }
                }
            }
        }
    }
}

}  // namespace
