// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/calcul.h"

#include <charconv>
#include <cmath>

// A round lasts 100 ticks of 0.1 s.
double calcul_hps(long long hit) { return static_cast<double>(hit) / 10.0; }

// The order of the steps fixes the last bits of the result: the square
// root first, then the difference, then the product by the hits per second
// already computed (not a fresh hit / 10).
double calcul_score(long long hit, long long miss, double hps) {
    const double malus = std::sqrt(static_cast<double>(miss));
    const double difference = static_cast<double>(hit) - malus;
    const double produit = difference * hps;
    return arrondi_2(produit);
}

// to_chars with a precision rounds the exact binary value, halves to even,
// like printf("%.2f"), and, unlike printf and strtod, ignores the locale
// that Qt installs from the environment (a French desktop writes "36,54").
// "-0.00" reads back as negative zero, so the sign survives.
double arrondi_2(double x) {
    if (!std::isfinite(x))
        return x;
    char tampon[400]; // the longest double written with 2 decimals fits
    const auto [fin, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::fixed, 2);
    (void)erreur;
    double resultat = x;
    std::from_chars(tampon, fin, resultat);
    return resultat;
}
