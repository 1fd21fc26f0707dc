# Installation where Debian puts games, and the Debian package made from it.
#
# - games/zentiro: the launcher, the command players run. It gives each
#   player a folder of their own and starts the game there.
# - lib/games/zentiro/zentiro: the game itself, out of PATH, as it must run
#   in a prepared folder and never straight from a shell.
# - share/games/zentiro: the files the launcher copies into each player's
#   folder (title picture, sounds, empty store).
# - desktop entry, AppStream metainfo, hicolor icons, manual page, and the
#   copyright and changelog files under share/doc/zentiro.
# Every path is relative to the install prefix, so the tree also works when
# installed under any --prefix or DESTDIR: the launcher finds the game and its
# data from its own place.

set(ZENTIRO_DOSSIER_LANCEUR games)
set(ZENTIRO_DOSSIER_PROGRAMME lib/games/zentiro)
set(ZENTIRO_DOSSIER_DONNEES share/games/zentiro)
set(ZENTIRO_MAINTENEUR "L'équipe Zentiro <equipe@zentiro.example>")
set(ZENTIRO_TAILLES_ICONE 16 22 24 32 48 64 128 256)

set(zentiro_paquet_source ${PROJECT_SOURCE_DIR}/paquet)
set(zentiro_paquet_sortie ${PROJECT_BINARY_DIR}/paquet)

# The launcher, with the ways from its folder to the game and to the data.
file(RELATIVE_PATH ZENTIRO_VERS_PROGRAMME /racine/${ZENTIRO_DOSSIER_LANCEUR}
     /racine/${ZENTIRO_DOSSIER_PROGRAMME}/zentiro)
file(RELATIVE_PATH ZENTIRO_VERS_AVIS /racine/${ZENTIRO_DOSSIER_LANCEUR}
     /racine/${ZENTIRO_DOSSIER_PROGRAMME}/zentiro-avis)
file(RELATIVE_PATH ZENTIRO_VERS_DONNEES /racine/${ZENTIRO_DOSSIER_LANCEUR}
     /racine/${ZENTIRO_DOSSIER_DONNEES})
configure_file(${zentiro_paquet_source}/zentiro.in ${zentiro_paquet_sortie}/zentiro @ONLY)

# Debian wants the manual page and the changelog gzipped; -n keeps the name
# and date out of the archive, so a rebuild gives the same bytes. This is done
# at configure time (an edit of the source runs it again), so installing needs
# no build step beyond the game itself.
function(zentiro_gzip source sortie)
  configure_file(${source} ${sortie} @ONLY)
  execute_process(COMMAND gzip -9nf ${sortie} RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "gzip ${sortie} : ${statut}")
  endif()
endfunction()
zentiro_gzip(${zentiro_paquet_source}/zentiro.6.in ${zentiro_paquet_sortie}/zentiro.6)
zentiro_gzip(${zentiro_paquet_source}/changelog.in ${zentiro_paquet_sortie}/changelog)

install(TARGETS zentiro zentiro-avis RUNTIME DESTINATION ${ZENTIRO_DOSSIER_PROGRAMME})
install(PROGRAMS ${zentiro_paquet_sortie}/zentiro DESTINATION ${ZENTIRO_DOSSIER_LANCEUR})
# The store shipped in run/ is the game's own empty store, installed as it is.
install(FILES ${PROJECT_SOURCE_DIR}/run/ClassementDesJoueurs.db
              ${PROJECT_SOURCE_DIR}/run/EcranTitre.png
        DESTINATION ${ZENTIRO_DOSSIER_DONNEES})
install(FILES ${PROJECT_SOURCE_DIR}/run/Audio/music.mp3
              ${PROJECT_SOURCE_DIR}/run/Audio/gmSound.wav
        DESTINATION ${ZENTIRO_DOSSIER_DONNEES}/Audio)
install(FILES ${zentiro_paquet_source}/zentiro.desktop DESTINATION share/applications)
# AppStream wants the file named after the component id inside it.
install(FILES ${zentiro_paquet_source}/example.zentiro.zentiro.metainfo.xml DESTINATION share/metainfo)
foreach(taille ${ZENTIRO_TAILLES_ICONE})
  install(FILES ${zentiro_paquet_source}/icones/zentiro-${taille}.png
          DESTINATION share/icons/hicolor/${taille}x${taille}/apps RENAME zentiro.png)
endforeach()
install(FILES ${zentiro_paquet_sortie}/zentiro.6.gz DESTINATION share/man/man6)
install(FILES ${zentiro_paquet_source}/copyright ${zentiro_paquet_sortie}/changelog.gz
        DESTINATION share/doc/zentiro)

# The Debian package: cmake --build <dir> --target package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentiro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZENTIRO_MAINTENEUR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "jeu de vitesse et de précision à la souris")
set(CPACK_PACKAGE_DESCRIPTION
"Zentiro mesure la vitesse et la précision d'un joueur à la souris. On
choisit un pseudo enregistré ou on en crée un, puis on joue une manche :
après un compte à rebours, des cibles carrées apparaissent une à une au
hasard pendant dix secondes. Les résultats donnent les cibles touchées, les
clics ratés, les cibles par seconde et le score ; la meilleure manche de
chaque pseudo est gardée et un classement range tous les joueurs.

Chaque joueur a ses scores dans son propre dossier,
~/.local/share/zentiro.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZENTIRO_MAINTENEUR})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps. Some needs do not
# show in the binary: the X11 platform plugin of Qt (only recommended
# by Qt's GUI library, and without it no window opens), the Liberation
# fonts the screens are drawn with, and SDL2 with SDL2_mixer, which the
# audio loads when it starts (Mix_PlayChannel is a function of its own from
# SDL2_mixer 2.6 on).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, libsdl2-2.0-0 (>= 2.0.12), libsdl2-mixer-2.0-0 (>= 2.6.0)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS sqlite3)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
