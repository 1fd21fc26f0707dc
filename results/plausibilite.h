// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a round's timing is one a person could have played. A round is
// never refused for it: the verdict is kept beside the round in the history,
// with its reason, for the organiser to read (docs/organiser.md says where
// each threshold comes from). The server works the same verdict out itself,
// in the owner's SQL (scripts/assets/classement_serveur.sql), so that a
// game that lies cannot also clear its own round.
#include <string>
#include <string_view>

namespace plausibilite {

// No moment of a ten-second round comes past this.
inline constexpr long long moment_max_ms = 60000;

// A hit sooner than this after its target appeared was under way before the
// target could be seen: no person reacts to a picture in under 100 ms.
inline constexpr long long reaction_min_ms = 100;
// More than this many such hits in one round is not a lucky click.
inline constexpr long long anticipations_max = 2;
// The median time from a target's appearance to its hit, below which no
// hand reaches targets drawn at random places; judged from this many hits.
inline constexpr long long mediane_min_ms = 150;
inline constexpr long long mediane_hits_min = 5;
// Intervals between hits whose spread, over their mean, is below this are
// steadier than the steadiest finger tapping on one spot; judged from this
// many intervals.
inline constexpr double variation_min = 0.03;
inline constexpr long long intervalles_min = 10;

} // namespace plausibilite

struct Verdict {
    bool plausible = true;
    // Empty when plausible, else why not, in plain words.
    std::string raison;
    bool operator==(const Verdict&) const = default;
};

// The verdict on a round from its timing's text form (systeme/chronologie.h)
// and its counts. A missing, unreadable or disagreeing timing is not
// plausible: it is what a round sent by hand to the server looks like.
Verdict juger_partie(std::string_view chronologie, long long touchees, long long ratees);
