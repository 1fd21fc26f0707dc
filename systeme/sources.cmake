# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of systeme/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  systeme/affichage.cpp
  systeme/bibliotheques.cpp
  systeme/bureau.cpp
  systeme/diag.cpp
  systeme/entrees.cpp
  systeme/fermeture.cpp
  systeme/chronologie.cpp
  systeme/journal.cpp
  systeme/premiere_image.cpp
  systeme/sortie.cpp)
