# Sources of round/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  round/cible.cpp
  round/journal.cpp
  round/partie.cpp
  round/reglages.cpp)
