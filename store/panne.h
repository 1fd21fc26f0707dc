// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a store failure reaches the player: one line on stderr, and
// the game goes on. The game has no dialogs.
#include "store/classement.h"
#include "systeme/diag.h"

#include <string>

// "Zentiro : " + avant + SQLite's reason (which names the file) + apres.
inline void signaler_panne(const ErreurClassement& e, const std::string& avant = {},
                           const std::string& apres = {}) {
    systeme::signaler(avant + e.what() + apres);
}

// Runs one store step; when the store cannot answer, reports it and gives
// an empty result, so a screen shows an empty table rather than failing.
// Only for reads that show: a read whose answer decides something (is this
// name taken?) must tell its failure apart from an empty store.
template <class Etape>
auto sans_panne(Etape etape, const std::string& avant = {}, const std::string& apres = {})
    -> decltype(etape()) {
    try {
        return etape();
    } catch (const ErreurClassement& e) {
        signaler_panne(e, avant, apres);
        return {};
    }
}
