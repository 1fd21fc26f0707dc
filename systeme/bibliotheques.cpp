// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/bibliotheques.h"

#include <dlfcn.h>
#include <link.h>

namespace systeme {

void* fonction_chargee(const std::vector<void*>& poignees, const char* nom) {
    for (void* poignee : poignees)
        if (void* fonction = dlsym(poignee, nom)) return fonction;
    return nullptr;
}

bool charger_une_fois(Chargement& c, std::initializer_list<const char*> noms,
                      bool (*trouver)(const std::vector<void*>& poignees, std::string& raison),
                      std::string& erreur) {
    std::call_once(c.fait, [&] {
        // Never closed: what a library starts (the mixer's threads, a
        // connection's buffers) may outlive any caller. RTLD_LOCAL: a
        // library that needs another one (SDL2_mixer needs SDL2) finds it
        // through its own dependencies, not through the process's
        // namespace.
        for (const char* nom : noms) {
            void* poignee = dlopen(nom, RTLD_NOW | RTLD_LOCAL);
            if (!poignee) {
                c.raison = dlerror();
                return;
            }
            c.poignees.push_back(poignee);
        }
        c.reussi = trouver(c.poignees, c.raison);
    });
    if (!c.reussi) erreur = c.raison;
    return c.reussi;
}

void garder_bibliotheques_chargees() {
    std::vector<std::string> noms;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* donnees) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(donnees)->emplace_back(info->dlpi_name);
            return 0;
        },
        &noms);
    // Opened once more and never closed, and marked as never to be
    // unloaded: a later dlclose, however many, leaves each one mapped. The
    // handles are dropped on purpose.
    for (const std::string& nom : noms)
        dlopen(nom.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace systeme
