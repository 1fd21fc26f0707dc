// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/textes_classement.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <variant>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Each cell is one tag byte, then the bytes the tag announces. The tags
// give one byte to what most rows hold (counts below 64, hits per second
// below 6.4, names up to 63 bytes) and a few bytes to any other value.
// Every value comes back exactly as read, -0.0 included, so its text is the
// same as if it had been kept whole.
//
//   0x00-0x3F  whole number 0 to 63
//   0x40-0x7F  text of 0 to 63 bytes, which follow
//   0x80-0xBF  real n / 10 for n from 0 to 63
//   0xC0       NULL
//   0xC1-0xC8  whole number in 1 to 8 bytes (two's complement)
//   0xC9       real, its 8 bytes as they are
//   0xCA       longer text: its length in 4 bytes, then its bytes
//   0xD0-0xE7  real ±n / 10^d, d from 0 to 2, n in 1 to 4 bytes: scores
//              (two decimals at most) and whole-valued reals
constexpr std::uint8_t entier_court = 0x00, texte_court = 0x40, dixiemes_courts = 0x80;
constexpr std::uint8_t nul = 0xC0, entier_long = 0xC0, reel_brut = 0xC9, texte_long = 0xCA;
constexpr std::uint8_t decimal = 0xD0;
constexpr int court_max = 63;
// Every 32nd row's place is kept: a quarter of a byte per row, and finding
// a row steps over at most 31 others, for the few rows a repaint shows.
constexpr std::size_t pas_reperes = 32;

bool memes_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

double decimal_lu(std::uint64_t n, int d, bool negatif) {
    double v = static_cast<double>(n);
    if (d == 1) v /= 10.0;
    if (d == 2) v /= 100.0;
    return negatif ? -v : v;
}

std::uint64_t lire_octets(const std::uint8_t* p, int k) {
    std::uint64_t n = 0;
    for (int i = 0; i < k; ++i) n |= std::uint64_t(p[i]) << (8 * i);
    return n;
}

// The bytes of a cell, tag included.
std::size_t taille(const std::uint8_t* p) {
    const std::uint8_t t = *p;
    if (t < texte_court) return 1;
    if (t < dixiemes_courts) return 1 + std::size_t(t - texte_court);
    if (t <= nul) return 1;
    if (t <= entier_long + 8) return 1 + std::size_t(t - entier_long);
    if (t == reel_brut) return 9;
    if (t == texte_long) return 5 + lire_octets(p + 1, 4);
    return 1 + std::size_t((t - decimal) % 4 + 1);
}

// The same reading for a row just read from the store and for a row of
// values, so both are stored and printed by one piece of code.
class LigneValeurs {
public:
    explicit LigneValeurs(const LigneClassement& l) : l_(l) {}
    LigneLue::Genre genre(int c) const {
        switch (l_[std::size_t(c)].index()) {
        case 1: return LigneLue::Entier;
        case 2: return LigneLue::Reel;
        case 3: return LigneLue::Texte;
        default: return LigneLue::Nul;
        }
    }
    long long entier(int c) const { return std::get<long long>(l_[std::size_t(c)]); }
    double reel(int c) const { return std::get<double>(l_[std::size_t(c)]); }
    std::string_view texte(int c) const { return std::get<std::string>(l_[std::size_t(c)]); }

private:
    const LigneClassement& l_;
};

}  // namespace

TextesClassement::TextesClassement(const std::vector<LigneClassement>& lignes) {
    for (const LigneClassement& l : lignes) ajouter(l);
    terminer();
}

void TextesClassement::ajouter(const LigneLue& ligne) { ajouter_ligne(ligne); }
void TextesClassement::ajouter(const LigneClassement& ligne) { ajouter_ligne(LigneValeurs(ligne)); }

template <class L>
void TextesClassement::ajouter_ligne(const L& ligne) {
    if (lignes_ % pas_reperes == 0) reperes_.push_back(octets_.size());
    // Room for the longest form of each cell, then written in place and cut
    // back to what was used: one growth check per row, not one per byte.
    std::size_t place = 0;
    for (int c = 0; c < int(colonnes); ++c)
        place += ligne.genre(c) == LigneLue::Texte ? 5 + ligne.texte(c).size() : 9;
    const std::size_t avant = octets_.size();
    octets_.agrandir(avant + place);
    std::uint8_t* p = octets_.data() + avant;
    for (int c = 0; c < int(colonnes); ++c) {
        switch (ligne.genre(c)) {
        case LigneLue::Nul: *p++ = nul; break;
        case LigneLue::Entier: p = entier(p, ligne.entier(c)); break;
        case LigneLue::Reel: p = reel(p, ligne.reel(c)); break;
        case LigneLue::Texte: p = texte(p, ligne.texte(c)); break;
        }
    }
    octets_.couper(std::size_t(p - octets_.data()));
    ++lignes_;
}

void TextesClassement::terminer() {
    octets_.ajuster();
    reperes_.shrink_to_fit();
}

TextesClassement::Octets::Octets(const Octets& autre) {
    if (autre.taille_ == 0) return;
    agrandir(autre.taille_);
    std::memcpy(p_, autre.p_, autre.taille_);
    taille_ = autre.taille_;
}

TextesClassement::Octets::Octets(Octets&& autre) noexcept
    : p_(std::exchange(autre.p_, nullptr)), taille_(std::exchange(autre.taille_, 0)),
      capacite_(std::exchange(autre.capacite_, 0)) {}

TextesClassement::Octets& TextesClassement::Octets::operator=(Octets autre) noexcept {
    std::swap(p_, autre.p_);
    std::swap(taille_, autre.taille_);
    std::swap(capacite_, autre.capacite_);
    return *this;
}

TextesClassement::Octets::~Octets() { std::free(p_); }

void TextesClassement::Octets::agrandir(std::size_t n) {
    if (n > capacite_) {
        // Doubling keeps the number of reallocations small; a block
        // realloc moves is remapped, not copied, once it is a mapping.
        const std::size_t c = std::max({n, 2 * capacite_, std::size_t(4096)});
        void* nouveau = std::realloc(p_, c);
        if (!nouveau) throw std::bad_alloc();
        p_ = static_cast<std::uint8_t*>(nouveau);
        capacite_ = c;
    }
}

void TextesClassement::Octets::ajuster() {
    if (taille_ == capacite_) return;
    if (taille_ == 0) {
        std::free(std::exchange(p_, nullptr));
        capacite_ = 0;
        return;
    }
    // Cutting a block back leaves it where it is.
    if (void* moins = std::realloc(p_, taille_)) {
        p_ = static_cast<std::uint8_t*>(moins);
        capacite_ = taille_;
    }
}

std::uint8_t* TextesClassement::entier(std::uint8_t* p, long long n) {
    if (n >= 0 && n <= court_max) {
        *p++ = std::uint8_t(entier_court + n);
        return p;
    }
    // The fewest low bytes that give n back once sign-extended.
    int k = 1;
    while (k < 8 && (n >> (8 * k - 1)) != 0 && (n >> (8 * k - 1)) != -1) ++k;
    *p++ = std::uint8_t(entier_long + k);
    for (int i = 0; i < k; ++i) *p++ = std::uint8_t(std::uint64_t(n) >> (8 * i));
    return p;
}

std::uint8_t* TextesClassement::reel(std::uint8_t* p, double x) {
    const bool negatif = std::signbit(x);
    const double a = std::fabs(x);
    if (!negatif && a * 10 < court_max + 0.5) {
        const auto n = std::llround(a * 10);
        if (memes_bits(decimal_lu(std::uint64_t(n), 1, false), x)) {
            *p++ = std::uint8_t(dixiemes_courts + n);
            return p;
        }
    }
    double echelle = 1;
    for (int d = 0; d <= 2; ++d, echelle *= 10) {
        const double m = a * echelle;
        if (!(m < 4294967295.0)) break;  // NaN and infinities too
        const auto n = std::uint64_t(std::llround(m));
        if (!memes_bits(decimal_lu(n, d, negatif), x)) continue;
        const int k = n < (1u << 8) ? 1 : n < (1u << 16) ? 2 : n < (1u << 24) ? 3 : 4;
        *p++ = std::uint8_t(decimal + (negatif ? 12 : 0) + d * 4 + (k - 1));
        for (int i = 0; i < k; ++i) *p++ = std::uint8_t(n >> (8 * i));
        return p;
    }
    *p++ = reel_brut;
    const auto bits = std::bit_cast<std::uint64_t>(x);
    for (int i = 0; i < 8; ++i) *p++ = std::uint8_t(bits >> (8 * i));
    return p;
}

std::uint8_t* TextesClassement::texte(std::uint8_t* p, std::string_view s) {
    if (s.size() <= std::size_t(court_max)) {
        *p++ = std::uint8_t(texte_court + s.size());
    } else {
        *p++ = texte_long;
        for (int i = 0; i < 4; ++i) *p++ = std::uint8_t(s.size() >> (8 * i));
    }
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

const std::uint8_t* TextesClassement::debut(std::size_t ligne, std::size_t colonne) const {
    const std::uint8_t* p = octets_.data() + reperes_[ligne / pas_reperes];
    for (std::size_t cellules = (ligne % pas_reperes) * colonnes + colonne; cellules > 0; --cellules)
        p += taille(p);
    return p;
}

// Reads the cell at p into the row's column c; returns where the next cell
// begins.
const std::uint8_t* TextesClassement::lire(const std::uint8_t* p, Ligne& l, int c) {
    const std::uint8_t t = *p;
    auto nombre = [&](LigneLue::Genre g) -> Ligne::Nombre& {
        l.genres_[c] = g;
        return l.nombres_[c];
    };
    if (t < texte_court) {
        nombre(LigneLue::Entier).entier = t - entier_court;
        return p + 1;
    }
    if (t < dixiemes_courts) {
        l.genres_[c] = LigneLue::Texte;
        l.textes_[c] = std::string_view(reinterpret_cast<const char*>(p + 1), std::size_t(t - texte_court));
        return p + 1 + (t - texte_court);
    }
    if (t < nul) {
        nombre(LigneLue::Reel).reel = decimal_lu(t - dixiemes_courts, 1, false);
        return p + 1;
    }
    if (t == nul) {
        l.genres_[c] = LigneLue::Nul;
        return p + 1;
    }
    if (t <= entier_long + 8) {
        const int k = t - entier_long;
        std::uint64_t n = lire_octets(p + 1, k);
        if (k < 8 && (n >> (8 * k - 1)) & 1) n |= ~std::uint64_t(0) << (8 * k);  // sign-extended
        nombre(LigneLue::Entier).entier = static_cast<long long>(n);
        return p + 1 + k;
    }
    if (t == reel_brut) {
        nombre(LigneLue::Reel).reel = std::bit_cast<double>(lire_octets(p + 1, 8));
        return p + 9;
    }
    if (t == texte_long) {
        const std::size_t n = lire_octets(p + 1, 4);
        l.genres_[c] = LigneLue::Texte;
        l.textes_[c] = std::string_view(reinterpret_cast<const char*>(p + 5), n);
        return p + 5 + n;
    }
    const int code = t - decimal, k = code % 4 + 1;
    nombre(LigneLue::Reel).reel = decimal_lu(lire_octets(p + 1, k), (code % 12) / 4, code >= 12);
    return p + 1 + k;
}

void TextesClassement::parcourir(Rappel<void(const Ligne&)> ligne) const {
    const std::uint8_t* p = octets_.data();
    Ligne l;
    for (std::size_t i = 0; i < lignes_; ++i) {
        for (int c = 0; c < int(colonnes); ++c) p = lire(p, l, c);
        ligne(l);
    }
}

Valeur TextesClassement::valeur(std::size_t ligne, std::size_t colonne) const {
    Ligne l;
    const int c = int(colonne);
    lire(debut(ligne, colonne), l, c);
    switch (l.genre(c)) {
    case LigneLue::Nul: return std::monostate{};
    case LigneLue::Entier: return l.entier(c);
    case LigneLue::Reel: return l.reel(c);
    case LigneLue::Texte: break;
    }
    return std::string(l.texte(c));
}

std::optional<std::string_view> TextesClassement::texte_en_place(std::size_t ligne,
                                                              std::size_t colonne) const {
    Ligne l;
    const int c = int(colonne);
    lire(debut(ligne, colonne), l, c);
    if (l.genre(c) != LigneLue::Texte) return std::nullopt;
    return l.texte(c);
}

std::string TextesClassement::cellule(std::size_t ligne, std::size_t colonne) const {
    return ::texte(valeur(ligne, colonne));
}

namespace {

// The diagnostic line, row after row.
class DiagClassement {
public:
    explicit DiagClassement(std::size_t place) : texte_("[") { texte_.reserve(place); }

    template <class Ligne>
    void ajouter(const Ligne& ligne) {
        // The row is written into a buffer of its own, then added in one
        // go. A row with long texts (put there by another program) takes
        // the slow way, value by value.
        std::size_t place = 4;
        for (int c = 0; c < int(TextesClassement::colonnes); ++c)
            place += 2 + (ligne.genre(c) == LigneLue::Texte ? place_repr(ligne.texte(c).size()) : place_reel);
        char tampon[512];
        if (place > sizeof tampon) {
            ajouter_lentement(ligne);
            return;
        }
        char* p = tampon;
        if (texte_.size() > 1) {
            *p++ = ',';
            *p++ = ' ';
        }
        *p++ = '(';
        for (int c = 0; c < int(TextesClassement::colonnes); ++c) {
            if (c > 0) {
                *p++ = ',';
                *p++ = ' ';
            }
            switch (ligne.genre(c)) {
            case LigneLue::Nul: p = std::copy_n("None", 4, p); break;
            case LigneLue::Entier: p = std::to_chars(p, p + place_reel, ligne.entier(c)).ptr; break;
            case LigneLue::Reel: p = ecrire_reel(p, ligne.reel(c)); break;
            case LigneLue::Texte: p = ecrire_repr_texte(p, ligne.texte(c)); break;
            }
        }
        *p++ = ')';
        texte_.append(tampon, p);
    }

    std::string fin() && {
        texte_ += ']';
        return std::move(texte_);
    }

private:
    template <class Ligne>
    void ajouter_lentement(const Ligne& ligne) {
        texte_ += texte_.size() == 1 ? "(" : ", (";
        for (int c = 0; c < int(TextesClassement::colonnes); ++c) {
            if (c > 0) texte_ += ", ";
            char tampon[place_reel];
            switch (ligne.genre(c)) {
            case LigneLue::Nul: texte_ += "None"; break;
            case LigneLue::Entier:
                texte_.append(tampon, std::to_chars(tampon, tampon + sizeof tampon, ligne.entier(c)).ptr);
                break;
            case LigneLue::Reel: texte_.append(tampon, ecrire_reel(tampon, ligne.reel(c))); break;
            case LigneLue::Texte: ajouter_repr_texte(texte_, ligne.texte(c)); break;
            }
        }
        texte_ += ')';
    }

    std::string texte_;
};

}  // namespace

std::size_t taille_diag(const TextesClassement& lignes) {
    // What a row of the game's usually takes once written: the packed bytes
    // twice over (a name, and each figure in its digits), and the
    // separators.
    return 2 * lignes.octets() + 12 * lignes.lignes() + 2;
}

std::string texte_diag(const TextesClassement& lignes) {
    // Room reserved once, so a million rows are not copied again and again
    // as the line grows.
    DiagClassement d(taille_diag(lignes));
    lignes.parcourir([&](const TextesClassement::Ligne& l) { d.ajouter(l); });
    return std::move(d).fin();
}
