# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of round/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  round/chronologie.cpp
  round/cible.cpp
  round/fils.cpp
  round/journal.cpp
  round/jugement.cpp
  round/partie.cpp
  round/reglages.cpp)
