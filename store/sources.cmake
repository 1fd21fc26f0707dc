# Sources of store/, appended to the core library.
list(APPEND ZENTIRO_SOURCES
  store/valeur.cpp
  store/classement.cpp)

# The table's creation text has one home, scripts/assets/classement.sql, which
# also makes the shipped empty store. It is embedded here as it stands, and a
# change to it reconfigures the build.
set(ZENTIRO_SQL_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets/classement.sql)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZENTIRO_SQL_TABLE})
file(READ ${ZENTIRO_SQL_TABLE} ZENTIRO_TEXTE_TABLE)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/store/creation_table.cpp @ONLY CONTENT [=[
// Made by the build from scripts/assets/classement.sql; edit that file.
extern const char* const creation_table;
const char* const creation_table = R"zentiro_sql(@ZENTIRO_TEXTE_TABLE@)zentiro_sql";
]=])
list(APPEND ZENTIRO_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/store/creation_table.cpp)
