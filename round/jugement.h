// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The verdict on one left-button press, away from any widget: whether time
// is up, whether the press is a hit or a miss, and what it does to the
// round's counters and click log.
#include "round/cible.h"
#include "systeme/journal.h"

enum class Verdict { ignoree, touchee, ratee };

// sec is the round's count: 0 once time is up, and then every press is
// ignored and leaves the counters and the log as they are. Otherwise a press
// inside the target (edges included) is a hit, any other a miss; both are
// counted and logged at their position.
Verdict juger(int sec, const Cible& cible, int x, int y, int& touché, int& raté,
              JournalClics& stats);
