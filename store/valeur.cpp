// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/valeur.h"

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

char* ecrire_repr_texte(char* p, std::string_view s) {
    *p++ = '\'';
    for (const char c : s) {
        switch (c) {
        case '\'': *p++ = '\\'; *p++ = '\''; break;
        case '\\': *p++ = '\\'; *p++ = '\\'; break;
        case '\n': *p++ = '\\'; *p++ = 'n'; break;
        case '\r': *p++ = '\\'; *p++ = 'r'; break;
        case '\t': *p++ = '\\'; *p++ = 't'; break;
        default: *p++ = c;
        }
    }
    *p++ = '\'';
    return p;
}

void ajouter_repr_texte(std::string& sortie, std::string_view s) {
    const std::size_t avant = sortie.size();
    sortie.resize(avant + 2 * s.size() + 2);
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
