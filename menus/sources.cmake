# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of menus/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  menus/apparence.cpp
  menus/textes_classement.cpp
  menus/modele_classement.cpp
  menus/ecran_classement.cpp
  menus/menu_p.cpp)
