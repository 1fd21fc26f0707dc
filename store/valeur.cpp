#include "store/valeur.h"

#include <charconv>
#include <cmath>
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

std::string texte_reel(double x) {
    char tampon[64];
    const auto format = std::isfinite(x) && !en_notation_simple(x)
                            ? std::chars_format::scientific
                            : std::chars_format::fixed;
    // Without a precision, to_chars writes the fewest digits that read back
    // as the same double.
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, x, format);
    (void)erreur; // 64 characters hold any double in either form chosen above
    std::string s(tampon, fin);
    if (!std::isfinite(x))
        return s; // "inf", "-inf", "nan": no digit to complete
    if (s.find('.') == std::string::npos) {
        // "2" becomes "2.0", "-0" becomes "-0.0", "1e+20" becomes "1.0e+20".
        const auto e = s.find('e');
        s.insert(e == std::string::npos ? s.size() : e, ".0");
    }
    return s;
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

std::string repr(const Valeur& v) {
    if (std::holds_alternative<std::monostate>(v)) return "None";
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return texte(v);
    std::string r = "'";
    for (const char c : *s) {
        switch (c) {
        case '\'': r += "\\'"; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default: r += c;
        }
    }
    return r + '\'';
}
