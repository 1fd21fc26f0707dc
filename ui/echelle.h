// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the screen's pixels to the game's own, at any scale of a
// high-density screen, in exact arithmetic.
//
// At scale s a logical pixel x covers the screen pixels from x * s to
// (x + 1) * s. A press is judged at the logical pixel that holds the centre
// of the screen pixel pressed, so a screen pixel drawn mostly by logical
// pixel x is judged as x, at every scale as at scale 1. At scales such as
// 1.5 a screen pixel's centre can fall exactly on the boundary between two
// logical pixels; it then belongs to the right (lower) one, as the painter's
// half-open areas do. Floating point cannot be trusted to tell a point on a
// boundary from one just before it, hence the ratios of whole numbers.
#include <cstdint>

namespace ui {

// Screen pixels per logical pixel, num / den, den > 0, num > 0.
struct Echelle {
    std::int64_t num = 1;
    std::int64_t den = 1;
};

// The exact scale that Qt's device pixel ratio stands for: the simplest
// ratio with a denominator up to 64 equal to it within rounding (1.25 is
// 5/4, 4/3 too); beyond, a close ratio over 2^20.
Echelle echelle_de(double ratio);

// The logical pixel holding the centre of screen pixel p:
// floor((p + 1/2) / s), for any p, negative included.
constexpr std::int64_t pixel_logique(std::int64_t p, Echelle e) {
    const std::int64_t a = (2 * p + 1) * e.den, b = 2 * e.num;
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The screen pixel that a position in logical pixels lies in, the position
// being a screen pixel's coordinate divided by `ratio`, as Qt hands it over:
// the division's rounding error is taken back before rounding down.
std::int64_t pixel_ecran(double logique, double ratio);

}  // namespace ui
