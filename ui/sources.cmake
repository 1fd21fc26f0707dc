# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of ui/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  ui/bibliotheques.cpp
  ui/bureau.cpp
  ui/canevas.cpp
  ui/couleurs.cpp
  ui/diag.cpp
  ui/entrees.cpp
  ui/polices.cpp
  ui/pont.cpp
  ui/premiere_image.cpp
  ui/sortie.cpp
  ui/style.cpp
  ui/widgets.cpp)
