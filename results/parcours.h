// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The click path: one disc per entry of the click log, "Début" over the
// first, and a line from each entry to the next, drawn after that entry's
// disc so that each line lies over both discs it joins.
#include "systeme/journal.h"

#include <cstddef>
#include <string>

namespace ui {
class Canevas;
}

// Draws entries [debut, fin) of the log; drawing a long log in several
// slices gives the same items in the same order as drawing it at once.
void tracer_parcours(ui::Canevas& c, const JournalClics& perfs, std::size_t debut, std::size_t fin);

// The diagnostic lines of entries [debut, fin): for each, its position, then
// the previous entry's position and its own (its own alone for the first).
std::string lignes_parcours(const JournalClics& perfs, std::size_t debut, std::size_t fin);
