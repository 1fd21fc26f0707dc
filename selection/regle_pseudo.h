// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The new-name rule, with no widget in sight: which typed texts may become a
// new player name.
#include <QString>

// At most this many characters (Unicode code points) in a new name.
inline constexpr int longueur_max_pseudo = 15;

// True when the text has 1 to 15 code points and upper-casing changes each
// of them. Upper-casing is Unicode's full mapping of the single character,
// the same in every locale, so ß (which becomes SS) passes while capitals,
// digits, spaces, punctuation, caseless scripts and combining accents fail.
// The empty text fails too: a round needs a name the leaderboard can show.
bool pseudo_conforme(const QString& texte);
