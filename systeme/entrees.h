// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input after the close request.
//
// A press can reach the game together with the close request (Alt+F4 or
// the task bar at the moment of a click, a logout): Qt delivers the input
// already queued behind the close even though the window is hidden and the
// event loop is ending. From the close on, nothing may react to it, since
// the screens' handlers would work on a window that is gone.

namespace systeme {

// While the bridge is closed (ui::fermer), every mouse, key, wheel and touch
// event of the application is dropped before any widget sees it. Called on
// the UI thread by the close, before the bridge closes.
void couper_entrees();

}  // namespace systeme
