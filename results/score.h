// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of one round: the figures, the record step, the results
// screen and the click-path screen.
//
// The timer thread builds the object and runs its set-up; every widget and
// canvas operation of that work goes through the UI bridge. The buttons then
// call it on the UI thread. Make it with std::make_shared: once its buttons
// can be pressed, its panels keep it alive until "Rejouer" or "Menu".
#include "systeme/journal.h"

#include <functional>
#include <memory>
#include <string>

class QFrame;
class QPushButton;
namespace ui {
class Canevas;
}

class score : public std::enable_shared_from_this<score> {
public:
    // Timer thread: keeps the round result, builds both screens and shows
    // the results screen, still empty. The buttons are made but not placed.
    score(std::string Pseudo, int hit, int miss, JournalClics perfs);

    // Timer thread, each calling the next: hits per second, the score, then
    // the set-up of both screens with the record step.
    void calcul_vitesse_HPS();
    void calcul_du_score(double HPS);
    void setup_ecrans(double total, double HPS);

    // UI thread (and the end of the set-up): the results screen.
    void affichage_du_score();
    // UI thread: the click-path screen.
    void visionage_de_perfs();
    // UI thread: both screens go, then a round for the same name.
    void rejoue();
    // UI thread: both screens go, then the title music and a new title menu.
    void quitter();

    int hit;
    int miss;
    std::string Pseudo;
    JournalClics perfs;
    // The round's timing, for the history; set by the hand-over.
    Chronologie chronologie;
    QFrame* F1 = nullptr;
    QFrame* F2 = nullptr;
    ui::Canevas* C1 = nullptr;
    ui::Canevas* C2 = nullptr;
    QPushButton* B1 = nullptr;
    QPushButton* B2 = nullptr;
    QPushButton* B3 = nullptr;
    QPushButton* B4 = nullptr;

private:
    // Runs f on the UI thread, unless "Rejouer" or "Menu" has destroyed the
    // screens meanwhile. False once the window is closed: the set-up stops.
    bool sur_ecrans(const std::function<void()>& f);
    // The click path on C2; false once the window is closed.
    bool trace_du_parcours();

    // Set on the UI thread by rejoue and quitter, read there only.
    bool detruits_ = false;
};

// The hand-over at the end of a round (timer thread): a score for the
// result, then its whole chain of calculations and set-up.
void remettre_resultat(ResultatManche r);
