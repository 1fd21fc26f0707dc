// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One round: the countdown, the 100 ticks, the targets and the judging of
// every press on the play canvas.
#include "round/cible.h"
#include "systeme/journal.h"

#include <chrono>
#include <memory>
#include <string>

// Shared by the round thread, the timer thread and the play canvas's press
// handler, which keeps it (ignoring every press) until the next round's first
// target replaces the handler.
class partie : public std::enable_shared_from_this<partie> {
public:
    partie(std::string Pseudo, int sec, int touché, int raté, int x1, int x2, int y1, int y2,
           JournalClics stats);

    // The round thread: sound, name label, 3-2-1, timer thread, first target.
    void démarage_partie();
    // The timer thread: ticks from compte down to 1, time-up, hand-over.
    void Timer(int compte);
    // Draws a new target at random and installs this round's press handler.
    void creation_cible();
    // Judges one left-button press at (x, y) of the play canvas; UI thread.
    void gm(int x, int y);

    std::string Pseudo;
    // 100 while the round runs, 0 once time is up; written and read only on
    // the UI thread, so judging and time-up exclude each other.
    int sec;
    int touché;
    int raté;
    int x1;
    int x2;
    int y1;
    int y2;
    JournalClics stats;
    // Every target and judged press with its moment; written on the UI
    // thread only, like the click log, and handed over with it.
    Chronologie chrono;
    // When the first tick is due, on the monotonic clock: three seconds
    // after the countdown's 3 was drawn. Set by the round thread before it
    // starts the timer thread; left unset, the ticks count from their
    // first drawing.
    std::chrono::steady_clock::time_point depart_tics{};
};

// A fresh round for the name on a new round thread, not waited for. The
// round launch of the selection screen is the one caller in the game.
void lancer_partie(const std::string& Pseudo);
