// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/navigation.h"

#include "audio/sons.h"
#include "menus/menu_p.h"
#include "round/partie.h"
#include "selection/menu.h"

// Forwards each move to the screen concerned; only music and aller_a_la_manche touch the title
// music here.
void music() {
    jouer_musique();
    start_Menu();
}

void start_Menu() { nouveau_menu_P()->Setup_Menu(); }

void aller_a_la_selection() { ouvrir_selection(); }

void aller_a_la_manche(const std::string& Pseudo) {
    // Also cancels a request still waiting for the audio to open, which could otherwise start the
    // music mid-round.
    arreter_musique();
    lancer_partie(Pseudo);
}

void rejouer(const std::string& Pseudo) { nouveau_menu(Pseudo)->rejoue(); }
