// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timing of a round, beside its click log (systeme/journal.h), handed
// with it from the round to the results: when each target appeared
// and where, and when and where each judged press fell, with its outcome.
// Moments are whole milliseconds from the round's first target, on the
// monotonic clock the round keeps its ticks on.
//
// Its text form is what the history stores, one event a line, in the order
// they happened, fields separated by one space:
//   c MS X1 Y1 X2 Y2   a target appears, its rectangle's two corners
//   t MS X Y           a press judged a hit ("touché")
//   r MS X Y           a press judged a miss ("raté")
// The first line is "c 0 …"; moments never go back. It reads without our
// code (a spreadsheet splits it on spaces) and a round of a few hundred
// events takes a few kilobytes.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Evenement {
    enum Genre : char { cible = 'c', touche = 't', rate = 'r' };
    Genre genre = cible;
    long long ms = 0;
    // A target's top-left corner, or the press's position.
    int x = 0, y = 0;
    // A target's bottom-right corner; unused for a press.
    int x2 = 0, y2 = 0;
};

class Chronologie {
public:
    using horloge = std::chrono::steady_clock;

    // A target drawn, by its two corners; the first sets the origin of
    // every moment.
    void cible(horloge::time_point quand, int x1, int y1, int x2, int y2);
    // A judged press, hit or miss; one before the first target is not a
    // judged press.
    void appui(horloge::time_point quand, int x, int y, bool touche);

    const std::vector<Evenement>& evenements() const { return evenements_; }
    bool empty() const { return evenements_.empty(); }

    // The stored form described above, lines ended by '\n'.
    std::string texte() const;

    // Rebuilt from its events, as read back from the history.
    static Chronologie depuis(std::vector<Evenement> evenements);

private:
    std::optional<horloge::time_point> origine_;
    std::vector<Evenement> evenements_;
};

// The stored form read back. A damaged form (a line cut short or of an
// unknown kind, a moment going back, a press before the first target) gives
// the reason in plain words and no events.
struct LectureChronologie {
    std::vector<Evenement> evenements;
    std::string defaut;
};
LectureChronologie lire_chronologie(std::string_view texte);

// Whether the timing agrees with the round's counts: as many hits and as
// many misses as presses of each kind, one target more than hits (the one
// on screen at time-up). Empty when it agrees, else the reason.
std::string desaccord(const std::vector<Evenement>& ev, long long touchees, long long ratees);
