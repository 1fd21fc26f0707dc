// SPDX-License-Identifier: GPL-3.0-or-later
// The server's own verdict on its rounds, on a throwaway cluster set up by
// the board's SQL file: it agrees with the game's on many made-up rounds
// and on damaged timings, it is written with each round whichever way the
// round came (the game's call with its timing, a call by hand without), and
// each round is announced to whoever listens.
#include "commun/manches_synthetiques.h"
#include "commun/serveur_pg.h"
#include "results/calcul.h"
#include "results/plausibilite.h"
#include "results/record.h"
#include "store/classement.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace {

using Lignes = std::vector<std::vector<std::string>>;

ServeurEssai& serveur() { return ServeurEssai::commun(); }

ConnexionEssai& administrateur() {
    static ConnexionEssai c = [] {
        ConnexionEssai a(serveur().connexion());
        // The board paces each role by its connection limit; this test
        // records its rounds in a moment, as many machines would.
        a.sql("CREATE ROLE joueur LOGIN CONNECTION LIMIT 100");
        const std::string commande = "psql -X -q -h " + serveur().dossier() + " -p " +
                                     serveur().port() +
                                     " -U postgres -d zentiro -v joueur=joueur -f " ZENTIRO_SQL_SERVEUR;
        if (std::system(commande.c_str()) != 0) throw std::runtime_error("schéma non chargé");
        return ConnexionEssai(serveur().connexion());
    }();
    return c;
}

std::string litteral(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

Verdict du_serveur(const std::string& temps, long long t, long long r) {
    const Lignes l = administrateur().sql("SELECT plausible, raison FROM juger_partie(" +
                                          litteral(temps) + ", " + std::to_string(t) + ", " +
                                          std::to_string(r) + ")");
    return {l.at(0).at(0) == "t", l.at(0).at(1)};
}

TEST(VerdictDuServeur, LeMemeQueCeluiDuJeu) {
    std::mt19937 gen(1912);
    int humaines = 0, scripts = 0;
    for (int i = 0; i < 150; ++i) {
        for (auto [delai, ratees] : {std::pair{&delai_humain, 0.1}, {&delai_instantane, 0.0},
                                     {&delai_metronome, 0.0}}) {
            const auto m = manche_synthetique(gen, delai, ratees);
            const Verdict jeu = juger_partie(m.chronologie, m.touchees, m.ratees);
            const Verdict srv = du_serveur(m.chronologie, m.touchees, m.ratees);
            EXPECT_EQ(srv.plausible, jeu.plausible) << m.chronologie;
            EXPECT_EQ(srv.raison, jeu.raison);
            (delai == &delai_humain ? humaines : scripts) += !srv.plausible;
        }
    }
    EXPECT_EQ(humaines, 0);
    EXPECT_EQ(scripts, 300);
    // Damaged timings: both say no (the server names only the line).
    const std::pair<std::string, std::string> abimees[] = {
        {"c 0 0 0 100 100", "chronologie illisible : coupée (pas de fin de ligne)"},
        {"c 0 0 0 100 100\nt 5 5\n", "chronologie illisible : ligne 2"},
        {"c 1 0 0 100 100\n", "chronologie illisible : ligne 1"},
        {"c 0 0 0 100 100\nr 50 5 5\nr 40 5 5\n", "chronologie illisible : ligne 3"},
        {"c 0 0 0 100 100\nr 50 5 500000\n", "chronologie illisible : ligne 2"},
        {"c 0 0 0 100 100\r\n", "chronologie illisible : ligne 1"},
        {"c 0 0 0 100 100\nr 60001 5 5\n", "chronologie illisible : ligne 2"},
        {"c 0 0 0 100 100\nr 99999999999999999 5 5\n", "chronologie illisible : ligne 2"},
        {"c 0 0 0 100 100\nx 5 5 5\n", "chronologie illisible : ligne 2"},
        {"", "chronologie absente"},
    };
    for (const auto& [temps, raison] : abimees) {
        EXPECT_FALSE(juger_partie(temps, 0, 1).plausible) << temps;
        EXPECT_EQ(du_serveur(temps, 0, 1), (Verdict{false, raison})) << temps;
    }
    EXPECT_EQ(du_serveur("c 0 0 0 100 100\nt 300 5 5\nc 300 1 1 101 101\n", 2, 0).raison,
              "chronologie en désaccord avec la manche : 1 appuis touchés et 0 ratés pour 2 "
              "cibles touchées et 0 clics ratés");
}

TEST(VerdictDuServeur, GardeAvecChaquePartieEtAnnonce) {
    administrateur().sql("TRUNCATE players, historique");
    ConnexionEssai ecoute(serveur().connexion("joueur"));
    ecoute.sql("LISTEN zentiro_parties");
    std::mt19937 gen(7);
    const auto humaine = manche_synthetique(gen, delai_humain);
    const auto script = manche_synthetique(gen, delai_instantane, 0);
    // The game's own record step, through the players' role.
    Classement base;
    base.ouvrir_serveur(serveur().connexion("joueur"));
    Curseur c(base);
    auto jouer = [&](const MancheSynthetique& m) {
        const double hps = calcul_hps(m.touchees);
        const double score = calcul_score(m.touchees, m.ratees, hps);
        etape_record(c, "zoé", m.touchees, m.ratees, hps, score, m.chronologie);
    };
    jouer(humaine);
    jouer(script);
    // A round called by hand, with no timing, and one with a timing it
    // made up for itself and its own verdict nowhere to go.
    ConnexionEssai joueur(serveur().connexion("joueur"));
    joueur.sql("SELECT enregistrer_partie('léo', 50, 0, 5.0, 250.0)");
    joueur.sql("SELECT enregistrer_partie('léo', 1, 0, 0.1, 0.1, 'c 0 0 0 100 100\nt 5 5 5\nc 5 0 0 100 100\n')");
    EXPECT_EQ(administrateur().sql("SELECT Pseudo, Plausible, Raison FROM historique ORDER BY Numero"),
              (Lignes{{"zoé", "t", ""},
                      {"zoé", "f", juger_partie(script.chronologie, script.touchees, 0).raison},
                      {"léo", "f", "chronologie absente"},
                      {"léo", "t", ""}}));
    // The players' role may not judge, nor change a verdict.
    EXPECT_THROW(joueur.sql("SELECT juger_partie('', 0, 0)"), std::runtime_error);
    EXPECT_THROW(joueur.sql("UPDATE historique SET Plausible = true"), std::runtime_error);
    // Four rounds announced (the game's two calls each write their row
    // twice in one transaction: one notice each).
    std::vector<std::string> annonces;
    for (int essai = 0; essai < 50 && annonces.size() < 4; ++essai) {
        pollfd p{PQsocket(ecoute.pg()), POLLIN, 0};
        poll(&p, 1, 100);
        PQconsumeInput(ecoute.pg());
        while (PGnotify* n = PQnotifies(ecoute.pg())) {
            annonces.push_back(n->extra);
            PQfreemem(n);
        }
    }
    const Lignes numeros = administrateur().sql("SELECT Numero FROM historique ORDER BY Numero");
    ASSERT_EQ(annonces.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(annonces[i], numeros[i][0]);
}

} // namespace
