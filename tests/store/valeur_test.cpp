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

// What a name holds reaches a terminal only as printable text: each control
// character and each byte outside valid UTF-8 comes out escaped, everything
// else as it is.
TEST(Echappement, FormesAttendues) {
    using namespace std::string_literals;
    struct Cas {
        std::string nom;
        const char* bare;
        const char* entre_guillemets;
    };
    const Cas cas[] = {
        {"zoé", "zoé", "'zoé'"},
        {"", "", "''"},
        {"O'Brien \\ x", "O'Brien \\\\ x", "'O\\'Brien \\\\ x'"},
        {"a\nb\rc\td", "a\\nb\\rc\\td", "'a\\nb\\rc\\td'"},
        // A terminal's escape sequence, a bell, a NUL, DEL.
        {"\x1b[2J\x1b]0;titre\x07", "\\x1b[2J\\x1b]0;titre\\x07", "'\\x1b[2J\\x1b]0;titre\\x07'"},
        {"a\0b"s, "a\\x00b", "'a\\x00b'"},
        {"\x7f", "\\x7f", "'\\x7f'"},
        // C1 controls as code points (CSI is U+009B), the letter after them kept.
        {"\xc2\x9b" "31m\xc2\x80\xc2\x9f\xc2\xa0", "\\u009b31m\\u0080\\u009f\xc2\xa0",
         "'\\u009b31m\\u0080\\u009f\xc2\xa0'"},
        // Bytes outside UTF-8: a lone CSI byte, a stray continuation, a cut
        // sequence, an overlong slash, a surrogate, past U+10FFFF.
        {"\x9b" "1m", "\\x9b1m", "'\\x9b1m'"},
        {"\x80\xe2\x82", "\\x80\\xe2\\x82", "'\\x80\\xe2\\x82'"},
        {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80", "\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80",
         "'\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80'"},
        // Valid sequences of three and four bytes, at the edges.
        {"\xe2\x82\xac\xef\xbf\xbf\xf0\x9f\x8e\xaf\xf4\x8f\xbf\xbf",
         "\xe2\x82\xac\xef\xbf\xbf\xf0\x9f\x8e\xaf\xf4\x8f\xbf\xbf",
         "'\xe2\x82\xac\xef\xbf\xbf\xf0\x9f\x8e\xaf\xf4\x8f\xbf\xbf'"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(echapper(c.nom), c.bare);
        EXPECT_EQ(repr(Valeur{c.nom}), c.entre_guillemets);
        // The room promised is enough for the worst bytes.
        std::string place(place_repr(c.nom.size()), '#');
        EXPECT_LE(ecrire_repr_texte(place.data(), c.nom) - place.data(),
                  static_cast<std::ptrdiff_t>(place.size()));
    }
    // Whatever the bytes, nothing a terminal acts on is left.
    std::string tout;
    for (int b = 0; b < 256; ++b) tout += static_cast<char>(b);
    const std::string sortie = repr(Valeur{tout + "\xc2\x85"});
    for (const unsigned char c : sortie) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << int(c);
    EXPECT_EQ(sortie.find("\xc2\x85"), std::string::npos);
}

} // namespace
