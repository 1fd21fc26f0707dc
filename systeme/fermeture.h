// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's close, as every waiting part of the game sees it.
//
// Closing the window ends the game, and nothing may hold up the process's
// exit. The window manager's close request and "Quitter le jeu" both reach
// arretson (app/fenetre.h) on the UI thread, which the game never blocks:
// its store reads run on a thread of their own while it keeps its event
// loop (ui::hors_ui), so the request is seen at once on any desktop.
// arretson drops every later press and key (systeme/entrees.h), silences
// the sound, closes the bridge (ui::fermer), hides the window and ends the
// event loop. Whatever waits, a worker's pause, a store step waiting for
// its database or server, a worker's request to the UI thread, the UI
// thread's own wait for a store read, waits on the one lock and condition
// below, which the close signals once: each ends at once, and a step
// already begun runs to its end. main then joins the workers and leaves.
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
