// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window and the three moves that start, restart and end the game.

// Start-up steps 2 and 3: the main window jeu (1280 x 720, fixed, titled
// "Zentiro", its close request bound to arretson) and the play canvas.
void creer_fenetre();

// Title music from its beginning, then a new title menu.
void music();
// A new title menu on its title screen.
void start_Menu();
// Shut-down: audio off, every waiting worker released, the window destroyed
// and the event loop ended.
void arretson();
