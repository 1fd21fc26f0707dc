# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of progres/ that need no chart, appended to the core library: the
# progress window's reading and arithmetic, which its tests use as they are.
list(APPEND ZENTIRO_SOURCES
  progres/analyse.cpp
  progres/source.cpp)
# The room's board: its reading and ranking.
list(APPEND ZENTIRO_SOURCES progres/salle.cpp)
