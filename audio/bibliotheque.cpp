// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/bibliotheque.h"

#include <dlfcn.h>

#include <mutex>

namespace sdl {

#define ZENTIRO_DEFINIR(nom) decltype(&::nom) nom = nullptr;
ZENTIRO_FONCTIONS_SDL(ZENTIRO_DEFINIR)
#undef ZENTIRO_DEFINIR

namespace {

std::string raison;

bool tout_charger() {
    // The sonames the Debian packages install, the ones a link would name.
    // Never closed: the mixer's threads run until the process ends.
    for (const char* nom : {"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0"})
        if (!dlopen(nom, RTLD_NOW | RTLD_GLOBAL)) {
            raison = dlerror();
            return false;
        }
#define ZENTIRO_TROUVER(nom)                                              \
    nom = reinterpret_cast<decltype(&::nom)>(dlsym(RTLD_DEFAULT, #nom)); \
    if (!nom) {                                                          \
        raison = std::string(#nom) + " introuvable";                     \
        return false;                                                    \
    }
    ZENTIRO_FONCTIONS_SDL(ZENTIRO_TROUVER)
#undef ZENTIRO_TROUVER
    return true;
}

}  // namespace

bool charger(std::string& erreur) {
    static std::once_flag fait;
    static bool charge = false;
    std::call_once(fait, [] { charge = tout_charger(); });
    if (!charge) erreur = raison;
    return charge;
}

}  // namespace sdl
