// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The round's figures: hits per second and the score.

// Hits per second: hits over the 10 s of play.
double calcul_hps(long long hit);
// sqrt(miss), then (hit - malus) * hps, rounded to 2 decimals half-even on
// the exact value of the double; negative zero survives.
double calcul_score(long long hit, long long miss, double hps);
// Rounds to 2 decimals, half-even on the exact binary value.
double arrondi_2(double x);
