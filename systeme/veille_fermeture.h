// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window manager's close request, seen as it is sent rather than when
// the UI thread gets to it.
//
// The UI thread reads the store itself (the ranking, the name list, the
// name check, the picked player's score) and may wait there for another
// program or a server for up to the store's whole allowance. The close
// request reaches the toolkit as an event that only the UI thread handles,
// so a close during such a wait used to be seen once the wait was over.
// Re-entering the event loop inside a screen's construction to look for it
// would run that screen's handlers half-built. Instead a thread of its own
// asks the X server (its RECORD extension) for a copy of every
// WM_DELETE_WINDOW message delivered to the game's window, and closes the
// game's waits (ui::fermer) the moment one arrives; the UI thread then
// carries out the close as usual once its wait has ended.
//
// Only on X11 (Xorg, Xwayland): elsewhere, or when the X server lacks
// RECORD, or when libX11 or libXtst cannot be loaded, nothing is watched and
// the close is seen by the UI thread alone, as before.
#include <functional>

namespace systeme {

// Starts the watch of window `fenetre` (an X11 window id) on the display the
// DISPLAY variable names; `fermer` is called, on the watch's own thread and
// at most once, when the first close request for that window is delivered.
// Returns at once: libraries and connections are set up on that thread.
void veiller_fermeture(unsigned long fenetre, std::function<void()> fermer);

// Ends the watch and waits for its thread. For the exits that tear every
// library down; harmless when no watch was started.
void arreter_veille();

}  // namespace systeme
