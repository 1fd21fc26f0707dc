// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input the screens must not get: after the close request, and while the
// UI thread waits for the store.
//
// A press can reach the game together with the close request (Alt+F4 or
// the task bar at the moment of a click, a logout): Qt delivers the input
// already queued behind the close even though the window is hidden (the
// close itself: systeme/fermeture.h).

namespace systeme {

// While the bridge is closed (ui::fermer), every mouse, key, wheel and touch
// event of the application is dropped before any widget sees it. Called on
// the UI thread by the close, before the bridge closes.
void couper_entrees();

// While one of these lives, the same events are dropped too: the UI thread
// keeps its event loop running while it waits for the store (for the close
// and for painting), and the screen being built must not get a press or a
// key before it is complete. Dropped rather than held: a press the game did
// not show as taken is not replayed later on a screen the player had not
// seen. Made and destroyed on the UI thread; they nest.
class EntreesRetenues {
public:
    EntreesRetenues();
    ~EntreesRetenues();
    EntreesRetenues(const EntreesRetenues&) = delete;
    EntreesRetenues& operator=(const EntreesRetenues&) = delete;
};

}  // namespace systeme
