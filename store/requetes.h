// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's statements, each written once, word for word as the file runs
// them. The server's form (its $1, $2, … in place of each ?) is derived from
// the same text when the program is compiled.
#include <array>
#include <cstddef>

namespace requetes {

inline constexpr char classement[] =
    "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players "
    "ORDER BY Score DESC";
inline constexpr char liste_noms[] = "SELECT Pseudo FROM players ORDER BY Pseudo";
inline constexpr char tous_les_noms[] = "SELECT Pseudo FROM players";
inline constexpr char score[] = "SELECT Score FROM players WHERE Pseudo = ?";
inline constexpr char insertion[] =
    "INSERT INTO players(Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score) "
    "VALUES(?,?,?,?,?)";
inline constexpr char mise_a_jour[] =
    "UPDATE players SET CiblesTouchées= ?, ClicsRatés = ?, CiblesParSec = ?, Score = ? "
    "WHERE Pseudo = ?";

// A statement numbered for the server: the n-th ? becomes $n. The game's
// statements have at most nine parameters, so each ? grows by one byte.
template <std::size_t N>
struct Numerote {
    std::array<char, 2 * N> texte{};
    constexpr const char* c_str() const { return texte.data(); }
};

template <std::size_t N>
consteval Numerote<N> numerote(const char (&source)[N]) {
    Numerote<N> r;
    std::size_t j = 0;
    char suivant = '1';
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (source[i] == '?') {
            if (suivant > '9') throw "plus de neuf paramètres";
            r.texte[j++] = '$';
            r.texte[j++] = suivant++;
        } else {
            r.texte[j++] = source[i];
        }
    }
    return r;
}

} // namespace requetes
