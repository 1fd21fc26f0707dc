// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way between the screens: title menu, player selection, round,
// results. A screen calls these moves and never includes another screen's
// header; app/navigation.cpp, which knows every screen, carries them out.
// The round hands its result to the results screen through remise()
// (round/reglages.h), which start-up points at the results.
#include <string>

// Title music from its beginning, then a new title menu.
void music();
// A new title menu on its title screen. The title music is left as it is.
void start_Menu();
// "Jouer": the player selection screen with an empty name.
void aller_a_la_selection();
// A round for the name, from a selection screen: the title music stops, so
// that the round's start sound plays alone, then the round starts.
void aller_a_la_manche(const std::string& Pseudo);
// "Rejouer": a round for the same name, by way of a selection screen made
// for it and left at once, as "Oui" would.
void rejouer(const std::string& Pseudo);
