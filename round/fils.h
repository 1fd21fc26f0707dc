// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The round's worker threads (the round thread and the timer thread): the
// process waits for every one of them at exit.
#include <functional>

// Starts a worker thread that the process waits for at exit.
void lancer_fil(std::function<void()> travail);

// Joins every worker started so far, including those started meanwhile by
// other workers. Called by main once the event loop has returned.
void attendre_fils();
