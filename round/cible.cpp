// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/cible.h"

#include <random>

Cible cible_au_hasard() {
    // One generator per thread: the first target is drawn on the round
    // thread, the later ones on the UI thread.
    thread_local std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> dx(0, x1_max), dy(0, y1_max);
    Cible c;
    c.x1 = dx(gen);
    c.y1 = dy(gen);
    c.x2 = c.x1 + cote_cible;
    c.y2 = c.y1 + cote_cible;
    return c;
}
