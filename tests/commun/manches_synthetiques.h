// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounds' timings made up by a model of the player, in the text form the
// game writes: ten seconds of targets 100 px square drawn at random places
// in a 1280x720 window, each hit after the delay the model draws, now and
// then a miss first.
#include <functional>
#include <random>
#include <string>

struct MancheSynthetique {
    std::string chronologie;
    long long touchees = 0, ratees = 0;
};

// delai(gen) gives the time from a target's appearance (or from the last
// miss) to the next press, in ms; part_ratees is the share of presses that
// miss.
inline MancheSynthetique manche_synthetique(std::mt19937& gen,
                                            const std::function<long long(std::mt19937&)>& delai,
                                            double part_ratees = 0.1) {
    std::uniform_int_distribution<int> x(0, 1180), y(0, 620);
    std::bernoulli_distribution rate(part_ratees);
    MancheSynthetique m;
    int cx = x(gen), cy = y(gen);
    auto cible = [&](long long t) {
        m.chronologie += "c " + std::to_string(t) + " " + std::to_string(cx) + " " +
                         std::to_string(cy) + " " + std::to_string(cx + 100) + " " +
                         std::to_string(cy + 100) + "\n";
    };
    cible(0);
    long long t = 0;
    for (;;) {
        t += delai(gen);
        if (t >= 10000) break;
        if (rate(gen)) {
            // Just outside the target's left edge (or right, at the window's
            // left side).
            const int px = cx >= 10 ? cx - 5 : cx + 105;
            m.chronologie += "r " + std::to_string(t) + " " + std::to_string(px) + " " +
                             std::to_string(cy + 50) + "\n";
            ++m.ratees;
            continue;
        }
        m.chronologie += "t " + std::to_string(t) + " " + std::to_string(cx + 50) + " " +
                         std::to_string(cy + 50) + "\n";
        ++m.touchees;
        cx = x(gen);
        cy = y(gen);
        cible(t);
    }
    return m;
}

// The three players of the tests: a person reacting in 180 to 320 ms, a
// script pressing each target as soon as it has read the screen (50 to 70 ms,
// some 160 hits a round, under the server's bound), and a script
// that waits the same 250 ms (give or take 2) every time.
inline long long delai_humain(std::mt19937& g) {
    return std::uniform_int_distribution<long long>(180, 320)(g);
}
inline long long delai_instantane(std::mt19937& g) {
    return std::uniform_int_distribution<long long>(50, 70)(g);
}
inline long long delai_metronome(std::mt19937& g) {
    return std::uniform_int_distribution<long long>(248, 252)(g);
}
