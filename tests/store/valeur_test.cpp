// The text form of reals and of stored values.
#include "store/valeur.h"

#include <gtest/gtest.h>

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

TEST(Texte, ChaqueSorteDeValeur) {
    EXPECT_EQ(texte(Valeur{}), "");
    EXPECT_EQ(texte(Valeur{20LL}), "20");
    EXPECT_EQ(texte(Valeur{-3LL}), "-3");
    EXPECT_EQ(texte(Valeur{40.0}), "40.0");
    EXPECT_EQ(texte(Valeur{std::string("Zoé")}), "Zoé");
}

} // namespace
