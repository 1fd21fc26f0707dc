# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of selection/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  selection/regle_pseudo.cpp
  selection/modele_noms.cpp
  selection/texte_noms.cpp
  selection/menu.cpp)
