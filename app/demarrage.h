#pragma once
// Start-up in its order, the event loop, then waiting for the round's
// workers. Returns the process's exit status.
int demarrer_jeu();
