// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bridge between the round's worker threads and the UI thread.
//
// Workers never touch a widget: they hand a function to sur_ui(), which runs
// it on the UI thread and waits. Closing the window (fermer()) releases every
// waiting worker at once and refuses every later request, so a worker learns
// that its round is abandoned instead of blocking the process's exit. The
// close itself, and the pauses that end on it, are systeme/fermeture.h.
#include <functional>

namespace ui {

// Marks the UI thread and opens the bridge. Called once by start-up (and by
// each test that needs a fresh bridge) on the thread that runs the event loop.
void ouvrir();

// Runs f on the UI thread and waits for it. Called on the UI thread itself,
// runs f directly. Returns false, without running f, once the window is
// closed: the caller must then stop.
bool sur_ui(const std::function<void()>& f);

// Closes the window for every waiting part of the game: wakes every pause,
// every close-aware wait and every waiting sur_ui.
void fermer();

// True on the thread that ouvrir() marked.
bool sur_fil_ui();

}  // namespace ui
