// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the record writer plays under, shared with the test that kills it.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 12> noms_ecrivain = {
    "Zoé", "zoé", "Zoe", "O'Brien", "x'; DROP TABLE players; --", "Léo",
    "Max", "Émile", "ß", "a b", "joueur 10", "joueur 11",
};
