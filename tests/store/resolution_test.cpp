// SPDX-License-Identifier: GPL-3.0-or-later
// Host names looked up within a step's allowance, with resolvers of the
// test's own standing in for a DNS that never answers or knows nothing.
#include "store/resolution.h"
#include "ui/pont.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono;

// A resolver that never answers (glibc's own waits up to 10 s and more).
int muet(const char*, const char*, const addrinfo*, addrinfo**) {
    std::this_thread::sleep_for(seconds(60));
    return EAI_AGAIN;
}

int inconnu(const char*, const char*, const addrinfo*, addrinfo**) { return EAI_NONAME; }

std::string erreur(const std::string& hotes, milliseconds delai, resolution::Resolveur r) {
    try {
        resolution::adresses(hotes, steady_clock::now() + delai, r);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(Resolution, CeQuiNeDemandeAucuneRecherche) {
    // Addresses and socket folders are handed to libpq as they are: no
    // lookup, not even a thread (the silent resolver would hold the test).
    for (const char* hotes : {"127.0.0.1", "::1", "/tmp", "/tmp,127.0.0.1", "@abstrait", ""})
        EXPECT_EQ(resolution::adresses(hotes, steady_clock::now() + seconds(1), &muet), "")
            << hotes;
}

TEST(Resolution, NomsTrouves) {
    // The system's resolver for localhost (/etc/hosts), beside an address
    // and a folder that need none: one entry per host.
    const std::string a = resolution::adresses("localhost", steady_clock::now() + seconds(5));
    EXPECT_TRUE(a == "127.0.0.1" || a == "::1") << a;
    const std::string b =
        resolution::adresses("/tmp,localhost,10.0.0.1", steady_clock::now() + seconds(5));
    EXPECT_TRUE(b == ",127.0.0.1," || b == ",::1,") << b;
}

TEST(Resolution, ResolveurMuetOuSansReponse) {
    const auto debut = steady_clock::now();
    const std::string e = erreur("scores.salle.lan", milliseconds(300), &muet);
    EXPECT_LT(steady_clock::now() - debut, milliseconds(1000));
    EXPECT_EQ(e, "pas de réponse du résolveur de noms pour scores.salle.lan dans le délai");
    EXPECT_EQ(erreur("scores.salle.lan", milliseconds(300), &inconnu).rfind(
                  "adresse introuvable pour scores.salle.lan (", 0),
              0u);
}

TEST(Resolution, FermetureDuJeuPendantLaRecherche) {
    ui::ouvrir();
    std::thread fermeture([] {
        std::this_thread::sleep_for(milliseconds(200));
        ui::fermer();
    });
    const auto debut = steady_clock::now();
    const std::string e = erreur("scores.salle.lan", seconds(5), &muet);
    fermeture.join();
    ui::ouvrir();
    EXPECT_LT(steady_clock::now() - debut, milliseconds(1500));
    EXPECT_EQ(e, "jeu fermé pendant la recherche de l'adresse de scores.salle.lan");
}

} // namespace
