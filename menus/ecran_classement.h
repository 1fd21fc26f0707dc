// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The leaderboard screen's widgets: the table of every stored player, best
// score first, its own scroll bar and "Retour".
#include <functional>

class QFrame;

// Fills the panel and runs the ranking query, once: the rows stay as read
// for as long as the panel lives. A store that cannot be read leaves the
// table empty and says why on stderr; the game goes on.
void construire_classement(QFrame* F2, std::function<void()> retour);
