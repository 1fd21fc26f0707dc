// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a round needs from outside that tests replace: the length of its
// pauses, and where the result goes once the round is over.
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
};

struct Rythme {
    std::chrono::milliseconds seconde{1000};  // a countdown step, "TEMPS ÉCOULÉ"
    std::chrono::milliseconds tic{100};       // one tick of the timer
};

// The round's pauses. The game keeps the real ones; tests shorten them.
Rythme& rythme();

// The round keeps a schedule on the monotonic clock: each step is due a
// whole pause after the one before it, counted from the round's start, and
// the pause after a step lasts until the next step is due. A step drawn late
// (a slow wake-up, a slow frame) so takes its lateness out of its own pause
// and the round keeps its length. A step drawn after its successor was
// already due (the machine stalled) still stays a fifth of a pause, so that
// every number gets its frames on screen; the round makes up four fifths of
// a pause at each such step, and a stall never adds up with the next one.
//
// When the pause after a step ends: `echeance` is when the next step is
// due, `maintenant` when this step's drawing was done, `duree` the pause.
std::chrono::steady_clock::time_point fin_de_pause(std::chrono::steady_clock::time_point echeance,
                                                   std::chrono::steady_clock::time_point maintenant,
                                                   std::chrono::milliseconds duree);

// Called on the timer thread with the result, one second after time is up.
// Start-up points it at the results; tests catch the result with it.
using Remise = std::function<void(ResultatManche)>;
Remise& remise();
