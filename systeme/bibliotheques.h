// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared libraries loaded when a part of the game first needs them rather
// than with the program: those that are costly to load and that the first
// frame does not need. Such a part lists its functions once, as a macro
// taking F and giving F(name) for each, declares them in a namespace of its
// own with ZENTIRO_DECLARER_FONCTION, defines them there with
// ZENTIRO_DEFINIR_FONCTION, and finds them with ZENTIRO_TROUVER_FONCTION in
// the function it gives charger_une_fois. Each is then reached as
// part::name, with the library's own type.
#include <initializer_list>
#include <mutex>
#include <string>

#define ZENTIRO_DECLARER_FONCTION(nom) extern decltype(&::nom) nom;
#define ZENTIRO_DEFINIR_FONCTION(nom) decltype(&::nom) nom = nullptr;
// Inside a function bool(std::string& raison).
#define ZENTIRO_TROUVER_FONCTION(nom)                                       \
    nom = reinterpret_cast<decltype(&::nom)>(::systeme::fonction_chargee(#nom)); \
    if (!nom) {                                                             \
        raison = std::string(#nom) + " introuvable";                        \
        return false;                                                       \
    }

namespace systeme {

// The address of a function of the libraries loaded so far, or null.
void* fonction_chargee(const char* nom);

// One part's loading: done once, its answer kept.
struct Chargement {
    std::once_flag fait;
    bool reussi = false;
    std::string raison;
};

// Loads the libraries named (the sonames the Debian packages install, the
// ones a link would name), in this order and for good, then runs trouver,
// which fills the part's function pointers. All of it once, whatever the
// thread and however many callers come at once; later calls give the first
// answer. False, with the loader's reason in erreur, when a library or a
// function is missing.
bool charger_une_fois(Chargement& c, std::initializer_list<const char*> noms,
                      bool (*trouver)(std::string& raison), std::string& erreur);

}  // namespace systeme
