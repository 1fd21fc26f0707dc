// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/bibliotheques.h"

#include <dlfcn.h>

namespace systeme {

void* fonction_chargee(const char* nom) { return dlsym(RTLD_DEFAULT, nom); }

bool charger_une_fois(Chargement& c, std::initializer_list<const char*> noms,
                      bool (*trouver)(std::string& raison), std::string& erreur) {
    std::call_once(c.fait, [&] {
        // Never closed: what a library starts (the mixer's threads, a
        // connection's buffers) may outlive any caller.
        for (const char* nom : noms)
            if (!dlopen(nom, RTLD_NOW | RTLD_GLOBAL)) {
                c.raison = dlerror();
                return;
            }
        c.reussi = trouver(c.raison);
    });
    if (!c.reussi) erreur = c.raison;
    return c.reussi;
}

}  // namespace systeme
