// SPDX-License-Identifier: GPL-3.0-or-later
// The libraries the game loads itself, with the real SDL2, SDL2_mixer and
// libpq: each function comes from its own library's handle, and nothing of
// them reaches the process's global namespace. A program of its own, linked
// with none of them, so that nothing else could have put them there.
#include "audio/bibliotheque.h"
#include "store/libpq.h"
#include "systeme/bibliotheques.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The file of the library that holds the function at that address.
std::string bibliotheque_de(void* fonction) {
    Dl_info info{};
    if (!fonction || !dladdr(fonction, &info) || !info.dli_fname) return "";
    return info.dli_fname;
}

TEST(Bibliotheques, ChaqueFonctionVientDeSaBibliothequeEtRienDuNomGlobal) {
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "PQconnectStartParams"), nullptr) << "libpq déjà liée au test";
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "Mix_Init"), nullptr) << "SDL2_mixer déjà liée au test";
    std::string erreur;
    ASSERT_TRUE(pq::charger(erreur)) << erreur;
    ASSERT_TRUE(sdl::charger(erreur)) << erreur;

    const struct {
        const char* nom;
        void* fonction;
        const char* bibliotheque;
    } cas[] = {
        {"PQconnectStartParams", reinterpret_cast<void*>(pq::PQconnectStartParams), "libpq.so.5"},
        {"PQfinish", reinterpret_cast<void*>(pq::PQfinish), "libpq.so.5"},
        {"SDL_Init", reinterpret_cast<void*>(sdl::SDL_Init), "libSDL2-2.0.so.0"},
        {"SDL_TLSCleanup", reinterpret_cast<void*>(sdl::SDL_TLSCleanup), "libSDL2-2.0.so.0"},
        {"Mix_Init", reinterpret_cast<void*>(sdl::Mix_Init), "libSDL2_mixer-2.0.so.0"},
        {"Mix_PlayChannel", reinterpret_cast<void*>(sdl::Mix_PlayChannel), "libSDL2_mixer-2.0.so.0"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NE(bibliotheque_de(c.fonction).find(c.bibliotheque), std::string::npos)
            << bibliotheque_de(c.fonction);
        // The library is loaded, and its handle gives that very function.
        void* poignee = dlopen(c.bibliotheque, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(poignee, nullptr);
        EXPECT_EQ(dlsym(poignee, c.nom), c.fonction);
        dlclose(poignee);
        // The process's global namespace does not have it.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, c.nom), nullptr);
    }
}

TEST(Bibliotheques, UneBibliothequeAbsenteDonneLaRaisonDuChargeur) {
    systeme::Chargement c;
    bool cherche = false;
    std::string erreur;
    static bool* temoin = &cherche;
    const auto trouver = [](const std::vector<void*>&, std::string&) { return *temoin = true; };
    EXPECT_FALSE(systeme::charger_une_fois(c, {"libpq.so.5", "libzentiro-absente.so.0"}, trouver, erreur));
    EXPECT_NE(erreur.find("libzentiro-absente.so.0"), std::string::npos) << erreur;
    EXPECT_FALSE(cherche) << "des fonctions cherchées sans leur bibliothèque";
    // The answer is kept: a later call tries nothing again.
    std::string encore;
    EXPECT_FALSE(systeme::charger_une_fois(c, {"libpq.so.5"}, trouver, encore));
    EXPECT_EQ(encore, erreur);
}

// A library closed after the program asked to keep what is loaded stays
// mapped, and what its data points to stays reachable: in a build with the
// leak check, the check at this program's exit would otherwise report the
// library's buffer as leaked, from an unknown module.
TEST(Bibliotheques, UneBibliothequeGardeeResteChargeeApresSaFermeture) {
    void* poignee = dlopen(ZENTIRO_TENANTE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(poignee, nullptr) << dlerror();
    const auto garder = reinterpret_cast<void* (*)()>(dlsym(poignee, "tenante_garder"));
    ASSERT_NE(garder, nullptr);
    ASSERT_NE(garder(), nullptr);
    systeme::garder_bibliotheques_chargees();
    EXPECT_EQ(dlclose(poignee), 0);
    void* encore = dlopen(ZENTIRO_TENANTE, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(encore, nullptr) << "la bibliothèque a été déchargée";
    // Its data is still there: the buffer it holds is the one it gave.
    if (encore) {
        const auto meme = reinterpret_cast<void* (*)()>(dlsym(encore, "tenante_garder"));
        ASSERT_NE(meme, nullptr);
        EXPECT_NE(meme(), nullptr);
    }
}

}  // namespace
