# Sources of audio/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  audio/bibliotheque.cpp
  audio/sons.cpp)
