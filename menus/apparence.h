// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks the title menu's screens need beyond what ui/ gives.
class QStyle;
class QWidget;

// A panel passes its background down to every child through the palette.
// Widgets that the screen tables leave uncoloured get the toolkit's own
// colours back, so a button or a table on a black or gray panel looks like
// any other.
void couleurs_par_defaut(QWidget* w);

// The leaderboard table's theme: a flat, light look close to Tk's "clam",
// the same whatever style the desktop gives the rest of the window. Made
// once and kept for the whole run.
QStyle* style_clam();
