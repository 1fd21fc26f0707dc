# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of audio/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  audio/bibliotheque.cpp
  audio/sons.cpp)
