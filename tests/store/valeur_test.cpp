// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of reals and of stored values.
#include "store/valeur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(TexteReel, FormesAttendues) {
    struct Cas {
        double x;
        const char* attendu;
    };
    const Cas cas[] = {
        {1.3, "1.3"},
        {2.0, "2.0"},
        {36.54, "36.54"},
        {40.0, "40.0"},
        {-0.1, "-0.1"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1234.5, "-1234.5"},
        // Plain notation from 1e-4 up to below 1e16, exponent outside.
        {1e-4, "0.0001"},
        {9.5e-5, "9.5e-05"},
        {1e-5, "1.0e-05"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1.0e+16"},
        {-1.5e300, "-1.5e+300"},
        {5e-324, "5.0e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(texte_reel(c.x), c.attendu);
}

TEST(TexteReel, SeRelitALIdentique) {
    std::mt19937_64 alea(7);
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns cover every exponent; half of them are scaled
        // into the range scores live in.
        std::uint64_t bits = alea();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        if (i % 2)
            x = std::fmod(x, 10000.0);
        const std::string s = texte_reel(x);
        double relu = 0;
        const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), relu);
        ASSERT_EQ(erreur, std::errc()) << s;
        ASSERT_EQ(fin, s.data() + s.size()) << s;
        ASSERT_EQ(std::memcmp(&relu, &x, sizeof x), 0) << s;
        ASSERT_NE(s.find('.'), std::string::npos) << s;
    }
}

// Whole hundredths (scores, hits per second) take a shorter road to their
// text: it must end where the general conversion ends, which is written
// here once more from the rule itself.
TEST(TexteReel, CentiemesCommeLaConversionGenerale) {
    const auto selon_la_regle = [](double x) {
        char t[64];
        const double a = std::fabs(x);
        const bool simple = a == 0.0 || (a >= 1e-4 && a < 1e16);
        std::string s(t, std::to_chars(t, t + sizeof t, x,
                                       simple ? std::chars_format::fixed
                                              : std::chars_format::scientific)
                             .ptr);
        if (s.find('.') == std::string::npos) s.insert(std::min(s.find('e'), s.size()), ".0");
        return s;
    };
    std::mt19937_64 alea(3);
    std::uniform_int_distribution<long long> petits(-100000, 100000), grands(-(1LL << 53), 1LL << 53);
    for (int i = 0; i < 300000; ++i) {
        const long long n = i % 2 ? petits(alea) : grands(alea) >> (i % 40);
        for (double x : {n / 100.0, n / 10.0, static_cast<double>(n), n / 100.0 + 1e-9, -0.0, 0.0}) {
            ASSERT_EQ(texte_reel(x), selon_la_regle(x)) << n;
        }
    }
}

TEST(Texte, ChaqueSorteDeValeur) {
    EXPECT_EQ(texte(Valeur{}), "");
    EXPECT_EQ(texte(Valeur{20LL}), "20");
    EXPECT_EQ(texte(Valeur{-3LL}), "-3");
    EXPECT_EQ(texte(Valeur{40.0}), "40.0");
    EXPECT_EQ(texte(Valeur{std::string("Zoé")}), "Zoé");
}

} // namespace
