// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bridge between the round's worker threads and the UI thread.
//
// Workers never touch a widget: they hand a function to sur_ui(), which runs
// it on the UI thread and waits. Closing the window (fermer()) releases every
// waiting worker at once and refuses every later request, so a worker learns
// that its round is abandoned instead of blocking the process's exit. The
// same goes for the pauses, which end early on close.
#include <chrono>
#include <functional>

namespace ui {

// Marks the UI thread and opens the bridge. Called once by start-up (and by
// each test that needs a fresh bridge) on the thread that runs the event loop.
void ouvrir();

// Runs f on the UI thread and waits for it. Called on the UI thread itself,
// runs f directly. Returns false, without running f, once the window is
// closed: the caller must then stop.
bool sur_ui(const std::function<void()>& f);

// Sleeps d on a worker thread. Returns false at once when the window is, or
// becomes, closed.
bool pause(std::chrono::milliseconds d);

// Waits, on a worker's behalf or the UI thread's, up to d for the descriptor
// fd to be readable (`lire`) or writable (`ecrire`). Returns true when it is,
// false when d ran out; throws nothing. Ends at once, returning false, when
// the window is or becomes closed: check ferme() to tell the two apart.
bool attendre_descripteur(int fd, bool lire, bool ecrire, std::chrono::milliseconds d);

// True once the window has been closed.
bool ferme();

// Closes the bridge: wakes every pause and every waiting sur_ui.
void fermer();

// True on the thread that ouvrir() marked.
bool sur_fil_ui();

}  // namespace ui
