// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/reglages.h"

#include <algorithm>

Rythme& rythme() {
    static Rythme r;
    return r;
}

Remise& remise() {
    static Remise r;
    return r;
}

std::chrono::steady_clock::time_point fin_de_pause(std::chrono::steady_clock::time_point echeance,
                                                   std::chrono::steady_clock::time_point maintenant,
                                                   std::chrono::milliseconds duree) {
    return std::max(echeance, maintenant + std::chrono::steady_clock::duration(duree) / 5);
}
