// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value as the store gives it back, and its text form on screen.
#include <string>
#include <string_view>
#include <variant>

// NULL, whole number, real or text: the kinds SQLite hands back.
using Valeur = std::variant<std::monostate, long long, double, std::string>;

// Shortest decimal that reads back as the same double, with at least one
// digit after the point and the sign kept, negative zero included:
// 1.3, 2.0, 36.54, -0.1, -0.0.
std::string texte_reel(double x);

// The same text written at `debut`, which must have room for
// place_reel characters; returns the end of what was written. Building a
// leaderboard of a million rows this way allocates nothing per value.
inline constexpr std::size_t place_reel = 32;
char* ecrire_reel(char* debut, double x);

// Text as stored, whole numbers in plain decimal, reals by texte_reel,
// NULL as the empty text.
std::string texte(const Valeur& v);

// The raw form for diagnostic prints: text in single quotes with quotes,
// backslashes and line breaks escaped (so a print stays on one line), NULL
// as None, numbers as texte() writes them.
std::string repr(const Valeur& v);

// repr of a text, appended to `sortie`; or written at `debut`, which must
// have room for twice the text's length plus two, returning the end.
void ajouter_repr_texte(std::string& sortie, std::string_view s);
char* ecrire_repr_texte(char* debut, std::string_view s);
