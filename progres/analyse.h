// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the progress window shows, worked out from the history's rows with
// no widget in sight: a name's rounds over time, and one round in detail.
#include "systeme/chronologie.h"
#include "store/historique.h"

#include <string>
#include <vector>

// A name's rounds, read and checked: the rows that read well, in order, and
// one line per row set aside.
struct Progression {
    struct Point {
        long long numero = 0;
        // Milliseconds since 1970 (UTC), as Qt's time axis takes them.
        long long quand_ms = 0;
        double score = 0;
        double meilleur_jusque_la = 0;
        double hps = 0;
        long long ratees = 0;
    };
    std::vector<Point> points;
    double meilleur = 0;
    // The mean of the last ten rounds (of all when fewer).
    double moyenne_dix = 0;
    // The best round of each UTC day, in order: (start of the day in ms,
    // score).
    std::vector<std::pair<long long, double>> meilleur_du_jour;
    std::vector<std::string> defauts;
};

// Milliseconds since 1970 of a history moment ("2026-12-19T16:30:12.345Z"),
// or -1 when it does not read as one.
long long moment_en_ms(const std::string& moment);

// Rows with a damaged figure or moment are set aside with their reason;
// damaged timing does not set a round aside here (its score stands).
Progression progression(const std::vector<PartieHistorique>& parties);

// One round in detail, from its timing.
struct DetailPartie {
    // For each hit target, in order: the time from its appearance to its
    // hit, in ms.
    std::vector<long long> temps_par_cible;
    // Hits in each second of the round (0 to 1 s, 1 to 2 s, … 9 to 10 s;
    // the rare press after 10 s counts in the last).
    std::vector<int> touches_par_seconde;
    // Each judged press's offset from the centre of the target on screen.
    struct Ecart {
        int dx = 0, dy = 0;
        bool touche = false;
    };
    std::vector<Ecart> ecarts;
    // Why the timing could not be read, or disagrees with the counts: the
    // round then has no detail.
    std::string defaut;
};
DetailPartie detail(const PartieHistorique& p);

// CSV as RFC 4180 has it (comma, fields quoted when they hold a comma, a
// quote or a line break, CRLF line ends), in UTF-8 with the byte-order mark
// by which spreadsheets recognise it. A name starting with =, +, - or @ is
// kept from running as a formula by a leading apostrophe.
std::string csv_parties(const std::vector<PartieHistorique>& parties);
// One row per judged press of the round: moment, outcome, position, the
// target on screen and the offset from its centre.
std::string csv_appuis(const PartieHistorique& p);
