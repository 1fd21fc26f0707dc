// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The click log: press positions in the order of their first press, each
// with the outcome of its latest press. Written by the round, read by the
// results screen: it lives here so that neither screen includes the other.
#include "systeme/chronologie.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

enum class Issue { touché, raté };

// "touché" or "raté".
const char* texte(Issue i);

struct Position {
    int x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

// "(x, y)", as the diagnostic prints write a position.
std::string texte(Position p);

class JournalClics {
public:
    using Entree = std::pair<Position, Issue>;

    // A new position goes to the end; a known one takes the new outcome and
    // keeps its place.
    void noter(Position p, Issue i);

    const std::vector<Entree>& entrees() const { return entrees_; }
    std::size_t size() const { return entrees_.size(); }
    bool empty() const { return entrees_.empty(); }
    auto begin() const { return entrees_.begin(); }
    auto end() const { return entrees_.end(); }

    // The whole log on one line, for the diagnostic prints:
    // {(12, 40): touché, (300, 7): raté}
    std::string texte() const;

private:
    struct Hache {
        std::size_t operator()(const Position& p) const {
            return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^
                                          static_cast<unsigned>(p.y));
        }
    };
    std::vector<Entree> entrees_;
    std::unordered_map<Position, std::size_t, Hache> index_;
};

// A finished round as the round hands it to the results screen: name,
// hits, misses and the click log, in this order.
struct ResultatManche {
    std::string Pseudo;
    int touché = 0;
    int raté = 0;
    JournalClics stats;
    // Beside the click log, which stays as it is: the round's timing, for
    // the history.
    Chronologie chrono;
};
