// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/bibliotheque.h"

#include "systeme/bibliotheques.h"

namespace sdl {

ZENTIRO_FONCTIONS_SDL(ZENTIRO_DEFINIR_FONCTION)

namespace {

// The game plays in silence without them, so a package recommends them.
ZENTIRO_NOTE_DLOPEN(note_sdl, R"([{"feature":"audio","description":"Music and sound effects","priority":"recommended","soname":["libSDL2-2.0.so.0"]}])")
ZENTIRO_NOTE_DLOPEN(note_mixer, R"([{"feature":"audio","description":"Music and sound effects","priority":"recommended","soname":["libSDL2_mixer-2.0.so.0"]}])")

// SDL's functions are found on SDL2's handle, the mixer's on its own.
bool trouver(const std::vector<void*>& poignees, std::string& raison) {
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
