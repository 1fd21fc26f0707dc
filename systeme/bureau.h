// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop sees of a start that ends before the window opens. From
// a terminal the stderr line says it all; a player who started the game
// from the desktop menu has no terminal, so the line also comes as a
// desktop notification, and the desktop's start-up feedback (the busy
// cursor, the spinning task-bar entry) is ended instead of left to time out.
#include <QImage>
#include <QList>

#include <string>

class QWidget;

namespace systeme {

// The pictures of the game's icon at every size it is installed in,
// decoded. Safe on any thread: start-up decodes them beside its other work.
QList<QImage> lire_icones();

// The game's identity on the desktop, given to its main window: the icon of
// its menu entry (the pictures lire_icones gave), and the menu entry's
// name, by which task bars and Wayland compositors pair window and entry.
void donner_identite(QWidget* fenetre, const QList<QImage>& icones);

// First thing in main, before Qt reads and clears them: keeps the start-up
// identifiers the desktop gave this process.
void retenir_demarrage_bureau();

// Whether failures must also be told on the desktop: standard error is no
// terminal, a display is there, and so is a session bus to send through.
bool lance_du_bureau();

// When lance_du_bureau: a notification with the stderr line already written
// and the advice on what to do, then the end of the start-up feedback.
// Otherwise nothing. Waits at most a few seconds for the notification
// daemon, and never writes to standard error.
void avertir_bureau(const std::string& ligne, const std::string& conseil);

}  // namespace systeme
