// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict on a round's timing: each rule on a small round made to break
// it, then many rounds of a person-like model never flagged and many of a
// script always flagged.
#include "commun/manches_synthetiques.h"
#include "results/plausibilite.h"

#include <gtest/gtest.h>

namespace {

// A round of hits only, each `reactions[i]` ms after its target.
MancheSynthetique touches(const std::vector<long long>& reactions) {
    // The opening "c" line puts a target up at 0, and each hit then adds a "t" line and a "c" line
    // at the same moment. Reactions {400, 250} give hits at 400 and 650 and three targets for two
    // hits, the last one left unhit.
    MancheSynthetique m;
    long long t = 0;
    m.chronologie = "c 0 0 0 100 100\n";
    for (long long r : reactions) {
        // Moments in the timing count from the start of the round, so the reactions are summed;
        // the next target appears at this same moment, which makes the next gap exactly its own
        // reaction.
        t += r;
        m.chronologie += "t " + std::to_string(t) + " 50 50\nc " + std::to_string(t) +
                         " 0 0 100 100\n";
        ++m.touchees;
    }
    return m;
}

TEST(Plausibilite, ChaqueRegleSurUneManche) {
    struct Cas {
        const char* nom;
        std::string chronologie;
        // The counts claimed for the round, passed separately from the timing so that a case can
        // make the two disagree.
        long long touchees, ratees;
        std::string raison; // empty: plausible
    };
    const auto humaine = touches({400, 250, 310, 190, 280, 230, 350, 205, 260, 300, 240, 215});
    // 90, 60 and 99 fall under 100 ms, while the median stays well above 150 so that only the
    // early-hit rule can answer.
    const auto trois_vite = touches({400, 250, 90, 300, 60, 280, 99, 310});
    const auto deux_vite = touches({400, 250, 90, 300, 60, 280, 320, 310});
    // Sorted: 120, 130, 140, 149, 400, 500. With six values the expected 140 is the lower of the
    // two middle ones, not their mean of 144.5, and none is under 100.
    const auto mediane = touches({149, 140, 130, 400, 120, 500});
    // The mean is 250 and the squared deviations add up to 12 over twelve values, hence the 1 ms
    // in the expected reason.
    const auto metronome = touches({250, 251, 249, 250, 250, 252, 248, 250, 250, 251, 249, 250});
    const Cas cas[] = {
        {"sans appui", "c 0 0 0 100 100\n", 0, 0, ""},
        {"humaine", humaine.chronologie, humaine.touchees, 0, ""},
        {"deux cibles trop tôt passent", deux_vite.chronologie, deux_vite.touchees, 0, ""},
        {"absente", "", 3, 0, "chronologie absente"},
        {"coupée", "c 0 0 0 100 100", 0, 0,
         "chronologie illisible : ligne 1 : coupée (pas de fin de ligne)"},
        {"moment qui recule", "c 0 0 0 100 100\nr 50 5 5\nr 40 5 5\n", 0, 2,
         "chronologie illisible : ligne 3 : moment antérieur à la ligne précédente"},
        {"moment au-delà d'une minute", "c 0 0 0 100 100\nr 50 5 5\nr 60001 5 5\n", 0, 2,
         "chronologie illisible : ligne 3 : moment au-delà d'une minute"},
        {"comptes", humaine.chronologie, humaine.touchees + 1, 0,
         "chronologie en désaccord avec la manche : 12 appuis touchés et 0 ratés pour 13 cibles "
         "touchées et 0 clics ratés"},
        {"cible de trop", "c 0 0 0 100 100\nc 5 0 0 100 100\n", 0, 0,
         "chronologie en désaccord avec la manche : 2 cibles pour 0 touchées"},
        {"trois cibles trop tôt", trois_vite.chronologie, trois_vite.touchees, 0,
         "3 cibles touchées moins de 100 ms après leur apparition"},
        {"médiane", mediane.chronologie, mediane.touchees, 0,
         "temps médian de 140 ms par cible (moins de 150 ms)"},
        {"métronome", metronome.chronologie, metronome.touchees, 0,
         "intervalles entre touchés trop réguliers (écart type 1 ms pour 250 ms en moyenne)"},
    };
    for (const Cas& c : cas) {
        const Verdict v = juger_partie(c.chronologie, c.touchees, c.ratees);
        EXPECT_EQ(v.plausible, c.raison.empty()) << c.nom;
        // The whole text is compared, so a plausible round must also come back with an empty
        // reason.
        EXPECT_EQ(v.raison, c.raison) << c.nom;
    }
}

TEST(Plausibilite, UnePersonneJamaisUnScriptToujours) {
    // One seeded generator feeds all three models in turn, so an extra draw anywhere changes every
    // later round.
    std::mt19937 gen(20261219);
    int humaines = 0, instantanees = 0, metronomes = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto h = manche_synthetique(gen, delai_humain);
        const Verdict v = juger_partie(h.chronologie, h.touchees, h.ratees);
        humaines += !v.plausible;
        EXPECT_TRUE(v.plausible) << v.raison << "\n" << h.chronologie;
        const auto s = manche_synthetique(gen, delai_instantane, 0);
        instantanees += !juger_partie(s.chronologie, s.touchees, s.ratees).plausible;
        const auto m = manche_synthetique(gen, delai_metronome, 0);
        metronomes += !juger_partie(m.chronologie, m.touchees, m.ratees).plausible;
        // Stops at the fourth person-like round flagged, as each one prints its full timing; the
        // script totals below then normally fall short too.
        if (humaines > 3) break;
    }
    EXPECT_EQ(humaines, 0);
    EXPECT_EQ(instantanees, 2000);
    EXPECT_EQ(metronomes, 2000);
}

} // namespace
