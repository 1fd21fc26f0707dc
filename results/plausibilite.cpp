// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/plausibilite.h"

#include "systeme/chronologie.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace plausibilite;

// The checks run in a fixed order and the first to fail gives the reason. A timing that is
// missing, unreadable or at odds with the counts is refused before any figures are taken from it.
// The events are then reduced to reaction times and hit moments, which feed the tests for early
// hits, median reaction and evenness of rhythm; the last two are skipped when there are too few
// hits.
Verdict juger_partie(std::string_view chronologie, long long touchees, long long ratees) {
    auto non = [](std::string raison) { return Verdict{false, std::move(raison)}; };
    if (chronologie.empty()) return non("chronologie absente");
    const LectureChronologie l = lire_chronologie(chronologie);
    if (!l.defaut.empty()) return non("chronologie illisible : " + l.defaut);
    // A round lasts ten seconds: a moment past a minute is no round's (and
    // the server reads no moment that long either).
    for (std::size_t i = 0; i < l.evenements.size(); ++i)
        if (l.evenements[i].ms > moment_max_ms)
            return non("chronologie illisible : ligne " + std::to_string(i + 1) +
                       " : moment au-delà d'une minute");
    if (const std::string d = desaccord(l.evenements, touchees, ratees); !d.empty())
        return non("chronologie en désaccord avec la manche : " + d);

    // Each hit's time since its target appeared, and the moments of hits.
    std::vector<long long> reactions, moments;
    // A miss leaves this unchanged: a target at 1000, a miss at 1200 and a hit at 1450 give a
    // reaction of 450 ms.
    long long apparue = 0;
    for (const Evenement& e : l.evenements) {
        if (e.genre == Evenement::cible) {
            apparue = e.ms;
        } else if (e.genre == Evenement::touche) {
            reactions.push_back(e.ms - apparue);
            moments.push_back(e.ms);
        }
    }
    const long long anticipees = std::count_if(reactions.begin(), reactions.end(),
                                               [](long long r) { return r < reaction_min_ms; });
    // Two early hits pass and three do not; a reaction of exactly 100 ms is not early.
    if (anticipees > anticipations_max)
        return non(std::to_string(anticipees) + " cibles touchées moins de " +
                   std::to_string(reaction_min_ms) + " ms après leur apparition");
    if (static_cast<long long>(reactions.size()) >= mediane_hits_min) {
        std::vector<long long> tri = reactions;
        std::sort(tri.begin(), tri.end());
        const std::size_t n = tri.size();
        // The lower middle of an even count: the same as the server's
        // percentile_disc(0.5).
        const long long mediane = tri[(n - 1) / 2];
        if (mediane < mediane_min_ms)
            return non("temps médian de " + std::to_string(mediane) + " ms par cible (moins de " +
                       std::to_string(mediane_min_ms) + " ms)");
    }
    // n hits make n - 1 intervals, so this test needs eleven hits.
    if (static_cast<long long>(moments.size()) >= intervalles_min + 1) {
        double somme = 0, carres = 0;
        const std::size_t n = moments.size() - 1;
        for (std::size_t i = 1; i < moments.size(); ++i) somme += double(moments[i] - moments[i - 1]);
        const double moyenne = somme / double(n);
        for (std::size_t i = 1; i < moments.size(); ++i) {
            const double d = double(moments[i] - moments[i - 1]) - moyenne;
            carres += d * d;
        }
        const double ecart = std::sqrt(carres / double(n));
        // The limit scales with the pace: at a mean of 500 ms, a spread under 15 ms is refused. A
        // zero mean would make it 0 < 0, which is false, hence the separate test below.
        if (moyenne > 0 && ecart < variation_min * moyenne)
            return non("intervalles entre touchés trop réguliers (écart type " +
                       std::to_string(std::llround(ecart)) + " ms pour " +
                       std::to_string(std::llround(moyenne)) + " ms en moyenne)");
        if (moyenne <= 0)
            return non("intervalles entre touchés trop réguliers (tous à 0 ms)");
    }
    return {};
}
