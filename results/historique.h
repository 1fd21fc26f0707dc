// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history step, right after the record step: the round, record or not,
// with its timing, appended to the history beside the leaderboard.
#include <string>

// On a file: one row in the history file beside the leaderboard's
// (store/historique.h), made with its table when missing. On a server the
// record step's call already kept the round and its timing in the server's
// history, so nothing is left to do (a server of the previous version that
// the game's role cannot bring up to date keeps rounds without their
// timing). A failure changes nothing of
// what the record step did or said: one line on stderr ("Zentiro :
// historique non enregistré : …") and the game goes on. Nothing is written
// once the window is closed: an abandoned round is not kept.
void etape_historique(const std::string& pseudo, long long hit, long long miss, double hps,
                      double score, bool record, const std::string& chronologie);

// Tidies the history file once the results screen is complete and nobody
// waits on it (HistoriqueFichier::ranger).
void ranger_historique();

// Closes the history file at the end of the game (its write-ahead log is
// folded back into it).
void fermer_historique();
