// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up in its order, the event loop, then waiting for the round's
// workers. Returns the process's exit status.
int demarrer_jeu();

// The end of the process once demarrer_jeu has returned: never returns in
// the shipped game, which leaves at once with the code given; sanitizer
// builds close the audio and return the code, for main to return.
int terminer_jeu(int code);
