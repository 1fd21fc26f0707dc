// SPDX-License-Identifier: GPL-3.0-or-later
// When the pause after a step of the round ends: at the next step's
// deadline, whenever the step was drawn before it; a fifth of a pause after
// the drawing once that deadline is gone.
#include "round/reglages.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using horloge = std::chrono::steady_clock;

TEST(Rythme, FinDePause) {
    const horloge::time_point t0{};
    const struct {
        const char* quoi;
        horloge::duration dessine;  // when the step was done, from t0
        horloge::duration fin;      // when its pause must end, from t0
    } cas[] = {
        {"à l'heure", 0ms, 100ms},
        {"un peu en retard", 3ms, 100ms},
        {"en retard de presque un tic", 80ms, 100ms},
        {"juste assez tard pour le plancher", 81ms, 101ms},
        {"échéance passée", 130ms, 150ms},
        {"machine arrêtée une seconde", 1s, 1020ms},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fin_de_pause(t0 + 100ms, t0 + c.dessine, 100ms), t0 + c.fin) << c.quoi;
}

}  // namespace
