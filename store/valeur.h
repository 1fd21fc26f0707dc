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

// The one form in which a text from the store (a name, above all) reaches
// the game's outputs, so that it can never drive the terminal that shows
// them: a backslash, and `guillemet` when one is given, behind a backslash;
// line feed, carriage return and tab as \n, \r and \t; every other C0
// control and DEL as \xNN; the C1 controls (U+0080 to U+009F) as \u0080 to
// \u009f; every byte that is not part of valid UTF-8 as \xNN. Everything
// else, accented letters included, as it is. Written at `debut`, which must
// have room for place_echappe(s.size()) characters; returns the end.
constexpr std::size_t place_echappe(std::size_t n) { return 4 * n; }
char* ecrire_echappe(char* debut, std::string_view s, char guillemet = 0);
// The same as a string, without quotes: a name printed on its own.
std::string echapper(std::string_view s);

// The raw form for diagnostic prints: text in single quotes, written by
// ecrire_echappe with the quote escaped (so a print stays on one line and
// holds no control character), NULL as None, numbers as texte() writes them.
std::string repr(const Valeur& v);

// repr of a text, appended to `sortie`; or written at `debut`, which must
// have room for place_repr(s.size()) characters, returning the end.
constexpr std::size_t place_repr(std::size_t n) { return place_echappe(n) + 2; }
void ajouter_repr_texte(std::string& sortie, std::string_view s);
char* ecrire_repr_texte(char* debut, std::string_view s);
