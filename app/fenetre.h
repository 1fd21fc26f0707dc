// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window and the game's end. The moves between screens are
// app/navigation.h.

// Start-up steps 2 and 3: the main window jeu (1280 x 720, fixed, titled
// "Zentiro", its close request bound to arretson) and the play canvas.
void creer_fenetre();
// Shut-down: audio off, every waiting worker released, the window destroyed
// and the event loop ended.
void arretson();
