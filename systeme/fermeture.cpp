// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/fermeture.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace systeme {

EtatFermeture& etat_fermeture() {
    static EtatFermeture e;
    return e;
}

bool ferme() {
    auto& e = etat_fermeture();
    std::lock_guard l(e.verrou);
    return e.ferme;
}

bool pause(std::chrono::milliseconds duree) {
    auto& e = etat_fermeture();
    std::unique_lock l(e.verrou);
    return !e.reveil.wait_for(l, duree, [&] { return e.ferme; });
}

bool pause_jusqu_a(std::chrono::steady_clock::time_point echeance) {
    auto& e = etat_fermeture();
    std::unique_lock l(e.verrou);
    return !e.reveil.wait_until(l, echeance, [&] { return e.ferme; });
}

// The socket cannot join the condition that the close signals, so the wait
// is cut into slices of at most 10 ms with a look at the window in between:
// a close is seen within one slice, and a socket that turns ready is seen at
// once.
bool attendre_descripteur(int fd, bool lire, bool ecrire, std::chrono::milliseconds d) {
    using namespace std::chrono;
    const auto fin = steady_clock::now() + d;
    pollfd p{fd, static_cast<short>((lire ? POLLIN : 0) | (ecrire ? POLLOUT : 0)), 0};
    for (;;) {
        if (ferme()) return false;
        const auto reste = ceil<milliseconds>(fin - steady_clock::now());
        if (reste <= milliseconds::zero()) return false;
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(reste.count(), 10)));
        // An error or a hang-up also counts as ready: the reader finds out.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true;
    }
}

}  // namespace systeme
