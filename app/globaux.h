// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide objects every screen reaches by name. Widgets among them
// are touched on the UI thread only.
class QLabel;
class QPixmap;
class QWidget;
namespace ui {
class Canevas;
}

// The main window, from start-up until arretson.
extern QWidget* jeu;
// The white play canvas at (0, 0) of jeu, under every panel.
extern ui::Canevas* canvas_cible;
// The title picture, loaded once.
extern QPixmap* fond;
// The player-name label of the round being played.
extern QLabel* nom_joueur;
// The canvas item of the current target.
extern int rectangle;
