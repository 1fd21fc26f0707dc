# Sources of store/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  store/valeur.cpp
  store/classement.cpp)
