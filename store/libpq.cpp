// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/libpq.h"

namespace pq {

ZENTIRO_FONCTIONS_PQ(ZENTIRO_DEFINIR_FONCTION)

namespace {

// Only a shared leaderboard needs it: a package merely suggests it.
ZENTIRO_NOTE_DLOPEN(note_pq, R"([{"feature":"shared-leaderboard","description":"Leaderboard shared on a PostgreSQL server","priority":"suggested","soname":["libpq.so.5"]}])")

bool trouver(const std::vector<void*>& poignees, std::string& raison) {
    ZENTIRO_FONCTIONS_PQ(ZENTIRO_TROUVER_FONCTION)
    return true;
}

}  // namespace

bool charger(std::string& erreur) {
    static systeme::Chargement chargement;
    return systeme::charger_une_fois(chargement, {"libpq.so.5"}, trouver, erreur);
}

}  // namespace pq
