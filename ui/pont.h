// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bridge between the worker threads and the UI thread, both ways.
//
// Workers never touch a widget: they hand a function to sur_ui(), which runs
// it on the UI thread and waits. The UI thread hands a store step to a
// thread of its own with hors_ui(). How the close ends both waits:
// systeme/fermeture.h.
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
// every close-aware wait and every sur_ui whose function has not begun.
// Safe from any thread: a function the UI thread has already begun runs to
// its end, and its sur_ui then returns true.
void fermer();

// True on the thread that ouvrir() marked.
bool sur_fil_ui();

// Runs travail on a thread of its own and waits for its end, for a store
// step the UI thread needs the answer of. Meanwhile the UI thread keeps its
// event loop for what must not wait, the window manager's close and
// painting, and nothing else: presses and keys are dropped
// (systeme/entrees.h) and the workers' sur_ui requests wait their turn, so
// the screen being built gets nothing before it is complete. What travail
// throws is thrown here. Returns false, travail having ended, when the
// window is or becomes closed: the caller must then stop. On another
// thread, or before the event loop exists, runs travail directly.
bool hors_ui(const std::function<void()>& travail);

}  // namespace ui
