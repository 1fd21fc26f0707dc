// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The verdict kept with each round of the history file: the table
// `verdicts` beside `parties` (scripts/assets/historique.sql).
#include "store/historique.h"

#include <string>

// Appends the round and its verdict in one transaction: both or neither.
// Throws ErreurClassement naming the file, as HistoriqueFichier::ajouter.
void ajouter_avec_verdict(HistoriqueFichier& h, const PartieHistorique& p, bool plausible,
                          const std::string& raison);
