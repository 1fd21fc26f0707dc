// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/valeur.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Plain notation covers every figure the game can produce; far outside that
// range plain digits would run to hundreds of characters, so the exponent
// form takes over there, as in most languages' default float printing.
constexpr double plus_petit_simple = 1e-4;
constexpr double plus_grand_simple = 1e16;

bool en_notation_simple(double x) {
    const double a = std::fabs(x);
    return a == 0.0 || (a >= plus_petit_simple && a < plus_grand_simple);
}

} // namespace

namespace {

// Most reals the game shows are scores and hits per second: whole
// hundredths. For those the shortest text is the hundredths themselves
// (two decimals at most set a double apart from any other decimal of 15
// digits or fewer), written here without the general conversion.
constexpr double plus_grand_centiemes = 1e12;

char* ecrire_centiemes(char* p, double x, bool& fait) {
    fait = false;
    const double a = std::fabs(x);
    if (!(a < plus_grand_centiemes)) return p;
    const auto n = static_cast<unsigned long long>(std::llround(a * 100));
    const double relu = static_cast<double>(n) / 100.0;
    if (std::bit_cast<std::uint64_t>(std::signbit(x) ? -relu : relu) != std::bit_cast<std::uint64_t>(x))
        return p;
    if (std::signbit(x)) *p++ = '-';
    p = std::to_chars(p, p + 20, n / 100).ptr;
    *p++ = '.';
    const unsigned dizaines = static_cast<unsigned>(n % 100 / 10), unites = static_cast<unsigned>(n % 10);
    *p++ = static_cast<char>('0' + dizaines);
    if (unites != 0) *p++ = static_cast<char>('0' + unites);
    fait = true;
    return p;
}

}  // namespace

char* ecrire_reel(char* debut, double x) {
    bool fait;
    char* fin_centiemes = ecrire_centiemes(debut, x, fait);
    if (fait) return fin_centiemes;
    const auto format = std::isfinite(x) && !en_notation_simple(x)
                            ? std::chars_format::scientific
                            : std::chars_format::fixed;
    // Without a precision, to_chars writes the fewest digits that read back
    // as the same double. The room asked of the caller holds any double in
    // either form chosen above, ".0" included.
    char* fin = std::to_chars(debut, debut + place_reel, x, format).ptr;
    if (!std::isfinite(x))
        return fin; // "inf", "-inf", "nan": no digit to complete
    const std::string_view s(debut, static_cast<std::size_t>(fin - debut));
    if (s.find('.') != std::string_view::npos)
        return fin;
    // "2" becomes "2.0", "-0" becomes "-0.0", "1e+20" becomes "1.0e+20".
    const auto e = s.find('e');
    char* point = e == std::string_view::npos ? fin : debut + e;
    std::memmove(point + 2, point, static_cast<std::size_t>(fin - point));
    point[0] = '.';
    point[1] = '0';
    return fin + 2;
}

std::string texte_reel(double x) {
    char tampon[place_reel];
    return std::string(tampon, ecrire_reel(tampon, x));
}

namespace {

struct VersTexte {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(long long n) const { return std::to_string(n); }
    std::string operator()(double x) const { return texte_reel(x); }
    std::string operator()(const std::string& s) const { return s; }
};

} // namespace

std::string texte(const Valeur& v) { return std::visit(VersTexte{}, v); }

namespace {

// The length of the well-formed UTF-8 sequence of more than one byte that
// starts at o (n bytes left), or 0 when there is none: a stray continuation
// byte, an overlong form, a surrogate, a code point past U+10FFFF, a
// sequence cut short.
std::size_t longueur_utf8(const unsigned char* o, std::size_t n) {
    const auto suite = [&](std::size_t i, unsigned char bas = 0x80, unsigned char haut = 0xbf) {
        return i < n && o[i] >= bas && o[i] <= haut;
    };
    const unsigned char c = o[0];
    if (c >= 0xc2 && c <= 0xdf) return suite(1) ? 2 : 0;
    if (c == 0xe0) return suite(1, 0xa0) && suite(2) ? 3 : 0;
    if (c == 0xed) return suite(1, 0x80, 0x9f) && suite(2) ? 3 : 0;
    if (c >= 0xe1 && c <= 0xef) return suite(1) && suite(2) ? 3 : 0;
    if (c == 0xf0) return suite(1, 0x90) && suite(2) && suite(3) ? 4 : 0;
    if (c >= 0xf1 && c <= 0xf3) return suite(1) && suite(2) && suite(3) ? 4 : 0;
    if (c == 0xf4) return suite(1, 0x80, 0x8f) && suite(2) && suite(3) ? 4 : 0;
    return 0;
}

char* ecrire_hexa(char* p, const char* prefixe, unsigned valeur, int chiffres) {
    static constexpr char hexa[] = "0123456789abcdef";
    while (*prefixe) *p++ = *prefixe++;
    for (int i = chiffres - 1; i >= 0; --i) *p++ = hexa[(valeur >> (4 * i)) & 0xf];
    return p;
}

}  // namespace

// The bytes written as they are whatever the quote: printable ASCII but the
// backslash and the two quotes.
constexpr auto tels_quels = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7f; ++c) t[c] = c != '\\' && c != '\'' && c != '"';
    return t;
}();

char* ecrire_echappe(char* p, std::string_view s, char guillemet) {
    const auto* o = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        // Runs of plain ASCII are copied whole: nearly every name is one.
        std::size_t j = i;
        while (j < n && tels_quels[o[j]]) ++j;
        p = std::copy(s.data() + i, s.data() + j, p);
        i = j;
        if (i == n) break;
        const unsigned char c = o[i];
        if (c >= 0x20 && c < 0x7f) {
            if (c == '\\' || c == static_cast<unsigned char>(guillemet)) *p++ = '\\';
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
            case '\n': *p++ = '\\'; *p++ = 'n'; break;
            case '\r': *p++ = '\\'; *p++ = 'r'; break;
            case '\t': *p++ = '\\'; *p++ = 't'; break;
            default: p = ecrire_hexa(p, "\\x", c, 2);
            }
            ++i;
            continue;
        }
        const std::size_t l = longueur_utf8(o + i, n - i);
        if (l == 0) {
            p = ecrire_hexa(p, "\\x", c, 2);
            ++i;
        } else if (c == 0xc2 && o[i + 1] < 0xa0) {
            // U+0080 to U+009F: C2 then the code point's own byte.
            p = ecrire_hexa(p, "\\u", o[i + 1], 4);
            i += 2;
        } else {
            p = std::copy_n(s.data() + i, l, p);
            i += l;
        }
    }
    return p;
}

std::string echapper(std::string_view s) {
    std::string r(place_echappe(s.size()), '\0');
    r.resize(std::size_t(ecrire_echappe(r.data(), s) - r.data()));
    return r;
}

char* ecrire_repr_texte(char* p, std::string_view s) {
    *p++ = '\'';
    p = ecrire_echappe(p, s, '\'');
    *p++ = '\'';
    return p;
}

void ajouter_repr_texte(std::string& sortie, std::string_view s) {
    const std::size_t avant = sortie.size();
    sortie.resize(avant + place_repr(s.size()));
    char* fin = ecrire_repr_texte(sortie.data() + avant, s);
    sortie.resize(std::size_t(fin - sortie.data()));
}

std::string repr(const Valeur& v) {
    if (std::holds_alternative<std::monostate>(v)) return "None";
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return texte(v);
    std::string r;
    ajouter_repr_texte(r, *s);
    return r;
}
