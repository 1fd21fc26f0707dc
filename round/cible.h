// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a target stands, and whether a press is inside it.
#include "ui/ecran.h"

struct Cible {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline constexpr int cote_cible = 100;
inline constexpr int x1_max = ui::largeur_ecran - cote_cible;  // 1180
inline constexpr int y1_max = ui::hauteur_ecran - cote_cible;  // 620


// A 100 x 100 target at a uniformly random place wholly on the play canvas:
// x1 in [0, 1180], y1 in [0, 620]. Seeded from the system, never fixed.
Cible cible_au_hasard();

// Edges included: 101 x 101 positions are a hit.
constexpr bool dans_cible(const Cible& c, int x, int y) {
    return c.x1 <= x && x <= c.x2 && c.y1 <= y && y <= c.y2;
}
