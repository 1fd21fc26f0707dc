# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of app/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  app/demarrage.cpp
  app/fenetre.cpp
  app/navigation.cpp
)
