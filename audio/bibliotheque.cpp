// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/bibliotheque.h"

#include "systeme/bibliotheques.h"

namespace sdl {

ZENTIRO_FONCTIONS_SDL(ZENTIRO_DEFINIR_FONCTION)

namespace {

bool trouver(std::string& raison) {
    ZENTIRO_FONCTIONS_SDL(ZENTIRO_TROUVER_FONCTION)
    return true;
}

}  // namespace

bool charger(std::string& erreur) {
    static systeme::Chargement chargement;
    return systeme::charger_une_fois(chargement, {"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0"},
                                trouver, erreur);
}

}  // namespace sdl
