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
//
// Each library keeps a handle of its own and its functions are looked up on
// it: nothing is added to the process's global namespace, so the twenty
// libraries libpq brings along never take part in another lookup, and two
// parts never see each other's functions. The part also says, with
// ZENTIRO_NOTE_DLOPEN, which libraries it loads: packaging tools read that
// from the program (readelf -n) as they read the libraries it links.
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#define ZENTIRO_DECLARER_FONCTION(nom) extern decltype(&::nom) nom;
#define ZENTIRO_DEFINIR_FONCTION(nom) decltype(&::nom) nom = nullptr;
// Inside a function bool(const std::vector<void*>& poignees, std::string& raison).
#define ZENTIRO_TROUVER_FONCTION(nom)                                                   \
    nom = reinterpret_cast<decltype(&::nom)>(::systeme::fonction_chargee(poignees, #nom)); \
    if (!nom) {                                                                         \
        raison = std::string(#nom) + " introuvable";                                    \
        return false;                                                                   \
    }

// The libraries a part loads, as an ELF note of the program: the "FDO"
// owner's type 0x407c0c0a, whose text is a JSON list of
// {"feature", "description", "priority", "soname": [...]} objects, the form
// distributions read to give such libraries their package relations. At
// namespace scope, once per name, in the file that loads the libraries.
#define ZENTIRO_NOTE_DLOPEN(nom, json)                                         \
    [[gnu::used, gnu::section(".note.dlopen"), gnu::aligned(4)]] constexpr \
        ::systeme::NoteDlopen<sizeof(json)> nom{4, ::systeme::arrondi4(sizeof(json)), 0x407c0c0a, "FDO", json};

namespace systeme {

constexpr std::uint32_t arrondi4(std::size_t n) { return static_cast<std::uint32_t>((n + 3) / 4 * 4); }

// An ELF note as the link editor lays it out: sizes, type, owner, then the
// text, each padded to four bytes.
template <std::size_t N>
struct NoteDlopen {
    std::uint32_t taille_proprietaire, taille_texte, type;
    char proprietaire[4];
    char texte[arrondi4(N)];
};

// The address of function nom of the libraries opened, looked up on each
// handle in turn (and so in that library and those it needs), or null.
void* fonction_chargee(const std::vector<void*>& poignees, const char* nom);

// One part's loading: done once, its answer kept.
struct Chargement {
    std::once_flag fait;
    bool reussi = false;
    std::string raison;
    std::vector<void*> poignees;
};

// Loads the libraries named (the sonames the Debian packages install, the
// ones a link would name), in this order and for good, each on a handle of
// its own, then runs trouver with those handles, which fills the part's
// function pointers. All of it once, whatever the thread and however many
// callers come at once; later calls give the first answer. False, with the
// loader's reason in erreur, when a library or a function is missing.
bool charger_une_fois(Chargement& c, std::initializer_list<const char*> noms,
                      bool (*trouver)(const std::vector<void*>& poignees, std::string& raison),
                      std::string& erreur);

// Keeps every library mapped now in the process to its very end, whoever
// closes it later. For builds whose leak check runs at exit: that check
// follows the pointers held in each mapped library's data, and a library
// unloaded during the teardown takes those pointers with it, so what it
// still held is reported as leaked, from a module it can no longer name.
// Qt's Wayland platform does that with Mesa's EGL driver, which it loads to
// learn whether window decorations are supported and unloads with its
// display at the end.
void garder_bibliotheques_chargees();

}  // namespace systeme
