# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of ui/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  ui/accessibilite.cpp
  ui/canevas.cpp
  ui/couleurs.cpp
  ui/echelle.cpp
  ui/polices.cpp
  ui/pont.cpp
  ui/style.cpp
  ui/widgets.cpp)
