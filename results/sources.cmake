# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of results/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  results/calcul.cpp
  results/historique.cpp
  results/plausibilite.cpp
  results/record.cpp
  results/parcours.cpp
  results/score.cpp)
