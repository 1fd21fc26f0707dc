// SPDX-License-Identifier: GPL-3.0-or-later
// Hits per second and score, checked on the game's worked examples and on
// the rounding rule itself.
#include "results/calcul.h"
#include "store/valeur.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>

namespace {

struct Exemple {
    long long hit, miss;
    const char* hps_affiche;
    const char* score_affiche;
};

const Exemple exemples[] = {
    {0, 0, "0.0", "0.0"},   {0, 5, "0.0", "-0.0"},  {1, 1, "0.1", "0.0"},
    {1, 4, "0.1", "-0.1"},  {3, 0, "0.3", "0.9"},   {7, 2, "0.7", "3.91"},
    {13, 0, "1.3", "16.9"}, {13, 4, "1.3", "14.3"}, {20, 0, "2.0", "40.0"},
    {20, 3, "2.0", "36.54"}, {22, 6, "2.2", "43.01"}, {33, 10, "3.3", "98.46"},
};

TEST(Calcul, ExemplesDuJeu) {
    for (const auto& e : exemples) {
        SCOPED_TRACE(testing::Message() << e.hit << " touchées, " << e.miss << " ratées");
        const double hps = calcul_hps(e.hit);
        const double score = calcul_score(e.hit, e.miss, hps);
        EXPECT_EQ(texte_reel(hps), e.hps_affiche);
        EXPECT_EQ(texte_reel(score), e.score_affiche);
    }
}

TEST(Calcul, SigneDuZero) {
    // A miss with no hit is a negative difference times a zero: -0.0.
    EXPECT_TRUE(std::signbit(calcul_score(0, 5, calcul_hps(0))));
    EXPECT_FALSE(std::signbit(calcul_score(0, 0, calcul_hps(0))));
    EXPECT_FALSE(std::signbit(calcul_score(1, 1, calcul_hps(1))));
    EXPECT_FALSE(std::signbit(calcul_score(2, 4, calcul_hps(2))));
}

TEST(Calcul, LeScoreMultiplieParLesHpsRecus) {
    // The product uses the hits per second handed in, not a fresh hit / 10.
    EXPECT_EQ(calcul_score(20, 0, 1.0), 20.0);
    EXPECT_EQ(calcul_score(20, 4, 0.5), 9.0);
}

TEST(Arrondi, MoitieVersLePairSurLaValeurExacte) {
    struct Cas {
        double x, attendu;
    };
    const Cas cas[] = {
        {0.125, 0.12},   {0.375, 0.38},  {0.625, 0.62}, {0.875, 0.88}, // exact halves: even
        {-0.125, -0.12}, {2.675, 2.67},  {1.005, 1.0},  // 2.675 and 1.005 lie just below
        {0.8999999999999999, 0.9},       {36.535898384862245, 36.54},
        {1e17, 1e17},    {-1e300, -1e300}, {0.0, 0.0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(arrondi_2(c.x), c.attendu) << texte_reel(c.x);
    EXPECT_TRUE(std::signbit(arrondi_2(-0.0)));
    EXPECT_TRUE(std::signbit(arrondi_2(-0.001)));
    EXPECT_TRUE(std::isinf(arrondi_2(-INFINITY)));
    EXPECT_TRUE(std::isnan(arrondi_2(NAN)));
}

TEST(Arrondi, CommePrintfDansLaLocaleC) {
    // The C library's "%.2f" read back by strtod is the reference rounding.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    const locale_t avant = uselocale(c);
    std::mt19937_64 alea(20240611);
    std::uniform_real_distribution<double> uniforme(-5000.0, 5000.0);
    int ecarts = 0;
    for (int i = 0; i < 200000; ++i) {
        // Half of the draws sit on a thousandth, where the halfway cases are.
        double x = uniforme(alea);
        if (i % 2)
            x = std::round(x * 1000.0) / 1000.0;
        char t[64];
        std::snprintf(t, sizeof t, "%.2f", x);
        const double reference = std::strtod(t, nullptr);
        const double r = arrondi_2(x);
        if (std::memcmp(&r, &reference, sizeof r) != 0 && ++ecarts < 5)
            ADD_FAILURE() << texte_reel(x) << " : " << texte_reel(r) << " au lieu de " << t;
    }
    uselocale(avant);
    freelocale(c);
    EXPECT_EQ(ecarts, 0);
}

} // namespace
