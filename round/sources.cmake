# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of round/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  round/cible.cpp
  round/fils.cpp
  round/jugement.cpp
  round/partie.cpp
  round/reglages.cpp)
