#include "app/fenetre.h"
#include "round/partie.h"

// Until the title menu exists, the game goes straight into a round.
void start_Menu() { lancer_partie("joueur"); }
