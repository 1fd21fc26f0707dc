// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/jugement.h"

// A counter and the log change together, so each press noted here adds exactly one to touché or to
// raté.
Verdict juger(int sec, const Cible& cible, int x, int y, int& touché, int& raté,
              JournalClics& stats) {
    if (sec == 0) return Verdict::ignoree;
    if (dans_cible(cible, x, y)) {
        ++touché;
        stats.noter({x, y}, Issue::touché);
        return Verdict::touchee;
    }
    ++raté;
    stats.noter({x, y}, Issue::raté);
    return Verdict::ratee;
}
