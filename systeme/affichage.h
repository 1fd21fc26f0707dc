// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The opening of the display. Qt picks its platform by itself (Wayland in a
// Wayland session when its plugin is installed, X11 otherwise) and, when
// none opens, prints its own warnings and aborts the process: the player
// who started from the menu would see nothing at all, and a terminal would
// read a page of Qt's words. Around the construction of the application,
// such an end becomes the game's usual failed start: one line on standard
// error, the desktop notification, status 1.
namespace systeme {

// Just before the QApplication is made. Qt's warnings are held back
// meanwhile.
void surveiller_ouverture_affichage();

// Just after: the platform is open; the warnings held back (a plugin
// passed over for the next one) are written as Qt would have written them.
// From then on, the display going away ends the game with one line and
// status 1.
void fin_ouverture_affichage();

}  // namespace systeme
