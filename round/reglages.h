// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a round needs from outside that tests replace: the length of its
// pauses, and where the result goes once the round is over.
#include "round/chronologie.h"
#include "round/journal.h"

#include <chrono>
#include <functional>
#include <string>

// A finished round: name, hits, misses and the click log, in this order.
struct ResultatManche {
    std::string Pseudo;
    int touché = 0;
    int raté = 0;
    JournalClics stats;
    // Beside the click log, which stays as it is: the round's timing, for
    // the history.
    Chronologie chrono;
};

struct Rythme {
    std::chrono::milliseconds seconde{1000};  // a countdown step, "TEMPS ÉCOULÉ"
    std::chrono::milliseconds tic{100};       // one tick of the timer
};

// The round's pauses. The game keeps the real ones; tests shorten them.
Rythme& rythme();

// Called on the timer thread with the result, one second after time is up.
// Start-up points it at the results; tests catch the result with it.
using Remise = std::function<void(ResultatManche)>;
Remise& remise();
