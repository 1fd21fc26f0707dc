// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a round needs from outside that tests replace: the length of its
// pauses, and where the result goes once the round is over.
#include "systeme/journal.h"

#include <chrono>
#include <functional>
#include <string>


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
