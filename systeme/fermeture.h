// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's close, as every waiting part of the game sees it.
//
// Closing the window ends the game: whatever waits, a worker's pause, a
// store step waiting for its database or server, a request to the UI thread,
// must end at once instead of holding up the process's exit. Everything that
// waits therefore waits on one lock and one condition, which the close
// signals once.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace systeme {

// The lock and condition every close-aware wait uses, and the flag they
// guard. Only the waits below and the UI-thread bridge touch them directly.
struct EtatFermeture {
    std::mutex verrou;
    std::condition_variable reveil;
    bool ferme = false;
};
EtatFermeture& etat_fermeture();

// True once the window has been closed.
bool ferme();

// Sleeps d on a worker thread. Returns false at once when the window is, or
// becomes, closed.
bool pause(std::chrono::milliseconds d);

// Sleeps on a worker thread until the deadline on the monotonic clock; a
// deadline already passed returns at once. A worker that keeps a schedule
// (the round's ticks) waits for each step's deadline rather than for a
// length after the step, so a late wake-up delays one step, not the rest.
// Returns false at once when the window is, or becomes, closed.
bool pause_jusqu_a(std::chrono::steady_clock::time_point echeance);

// Waits, on a worker's behalf or the UI thread's, up to d for the descriptor
// fd to be readable (`lire`) or writable (`ecrire`). Returns true when it is,
// false when d ran out; throws nothing. Ends at once, returning false, when
// the window is or becomes closed: check ferme() to tell the two apart.
bool attendre_descripteur(int fd, bool lire, bool ecrire, std::chrono::milliseconds d);

}  // namespace systeme
