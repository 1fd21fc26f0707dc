# SPDX-License-Identifier: GPL-3.0-or-later
# Sources of store/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  store/valeur.cpp
  store/classement.cpp
  store/fichier.cpp
  store/libpq.cpp
  store/serveur.cpp
  store/resolution.cpp
  store/historique.cpp
  store/verdicts.cpp)

# Each table's creation text has one home: scripts/assets/classement.sql for
# the file, which also makes the shipped empty store, scripts/assets/historique.sql
# for the history file beside it, and
# scripts/assets/classement_serveur.sql for a server (its schema part). They are embedded here
# as they stand, and a change to either reconfigures the build.
foreach(table IN ITEMS classement historique classement_serveur)
  set(sql ${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets/${table}.sql)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sql})
  file(READ ${sql} ZENTIRO_TEXTE_TABLE)
  if(table STREQUAL "classement")
    set(ZENTIRO_NOM_TABLE creation_table)
  elseif(table STREQUAL "historique")
    set(ZENTIRO_NOM_TABLE creation_historique)
  else()
    # The server's file is a psql script; the game sends only its schema,
    # the part between its two marks, which holds no psql command.
    set(ZENTIRO_NOM_TABLE creation_table_serveur)
    string(FIND "${ZENTIRO_TEXTE_TABLE}" "-- >>> schéma" debut)
    string(FIND "${ZENTIRO_TEXTE_TABLE}" "-- <<< schéma" fin)
    if(debut EQUAL -1 OR fin EQUAL -1)
      message(FATAL_ERROR "${sql} : les marques du schéma manquent")
    endif()
    math(EXPR longueur "${fin} - ${debut}")
    string(SUBSTRING "${ZENTIRO_TEXTE_TABLE}" ${debut} ${longueur} ZENTIRO_TEXTE_TABLE)
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/store/${ZENTIRO_NOM_TABLE}.cpp @ONLY CONTENT [=[
// Made by the build from scripts/assets/@table@.sql; edit that file.
extern const char* const @ZENTIRO_NOM_TABLE@;
const char* const @ZENTIRO_NOM_TABLE@ = R"zentiro_sql(@ZENTIRO_TEXTE_TABLE@)zentiro_sql";
]=])
  list(APPEND ZENTIRO_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/store/${ZENTIRO_NOM_TABLE}.cpp)
endforeach()
