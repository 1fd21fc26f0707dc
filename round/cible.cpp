#include "round/cible.h"

#include <random>

Cible cible_au_hasard() {
    // One generator per thread: the first target is drawn on the round
    // thread, the later ones on the UI thread.
    thread_local std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> dx(0, X1_MAX), dy(0, Y1_MAX);
    Cible c;
    c.x1 = dx(gen);
    c.y1 = dy(gen);
    c.x2 = c.x1 + COTE_CIBLE;
    c.y2 = c.y1 + COTE_CIBLE;
    return c;
}
