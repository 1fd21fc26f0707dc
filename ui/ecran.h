// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's client area, which every panel and canvas fills, and its
// centre, where the round's big numbers and the screens' middle texts stand.
namespace ui {

inline constexpr int largeur_ecran = 1280;
inline constexpr int hauteur_ecran = 720;
inline constexpr double centre_x = largeur_ecran / 2.0;
inline constexpr double centre_y = hauteur_ecran / 2.0;

// The round's targets' outline; the results' click path draws its lines in
// it too, so the path reads as the round's targets.
inline constexpr const char* couleur_cible = "#d05e82";

}  // namespace ui
