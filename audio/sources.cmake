# Sources of audio/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  audio/sons.cpp)
