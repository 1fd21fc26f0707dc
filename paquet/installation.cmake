# SPDX-License-Identifier: GPL-3.0-or-later
# Installation where Debian puts games; the Debian package (debian/) is made
# from exactly these rules.
#
# - games/zentiro: the launcher, the command players run. It gives each
#   player a folder of their own and starts the game there.
# - lib/games/zentiro/zentiro: the game itself, out of PATH, as it must run
#   in a prepared folder and never straight from a shell.
# - share/games/zentiro: the files the launcher copies into each player's
#   folder (title picture, sounds, empty store).
# - share/zentiro: the shared leaderboard's SQL file and organiser's script.
# - games/zentiro-progres: "Mes progrès", the player's progress window.
# - desktop entries, AppStream metainfo, hicolor icons, manual pages (English
#   and French). The copyright and changelog come from debian/.
# Every path is relative to the install prefix, so the tree also works when
# installed under any --prefix or DESTDIR: the launcher finds the game and its
# data from its own place.

set(ZENTIRO_DOSSIER_LANCEUR games)
set(ZENTIRO_DOSSIER_PROGRAMME lib/games/zentiro)
set(ZENTIRO_DOSSIER_DONNEES share/games/zentiro)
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

# The manual page, in English where man looks first and in French where a
# French locale finds it. The Debian build compresses them.
configure_file(${zentiro_paquet_source}/zentiro.6.in ${zentiro_paquet_sortie}/zentiro.6 @ONLY)
configure_file(${zentiro_paquet_source}/zentiro.fr.6.in ${zentiro_paquet_sortie}/fr/zentiro.6 @ONLY)
configure_file(${zentiro_paquet_source}/zentiro-progres.6.in ${zentiro_paquet_sortie}/zentiro-progres.6 @ONLY)
configure_file(${zentiro_paquet_source}/zentiro-progres.fr.6.in
               ${zentiro_paquet_sortie}/fr/zentiro-progres.6 @ONLY)

install(TARGETS zentiro zentiro-avis RUNTIME DESTINATION ${ZENTIRO_DOSSIER_PROGRAMME})
install(PROGRAMS ${zentiro_paquet_sortie}/zentiro DESTINATION ${ZENTIRO_DOSSIER_LANCEUR})
# "Mes progrès" finds the player's folder and the setting itself and only
# reads: it needs no launcher and goes straight into PATH.
install(TARGETS zentiro-progres RUNTIME DESTINATION ${ZENTIRO_DOSSIER_LANCEUR})
# The store shipped in run/ is the game's own empty store, installed as it is.
install(FILES ${PROJECT_SOURCE_DIR}/run/ClassementDesJoueurs.db
              ${PROJECT_SOURCE_DIR}/run/EcranTitre.png
        DESTINATION ${ZENTIRO_DOSSIER_DONNEES})
install(FILES ${PROJECT_SOURCE_DIR}/run/Audio/music.mp3
              ${PROJECT_SOURCE_DIR}/run/Audio/gmSound.wav
        DESTINATION ${ZENTIRO_DOSSIER_DONNEES}/Audio)
install(FILES ${zentiro_paquet_source}/zentiro.desktop ${zentiro_paquet_source}/zentiro-progres.desktop
        DESTINATION share/applications)
# AppStream wants the file named after the component id inside it.
install(FILES ${zentiro_paquet_source}/example.zentiro.zentiro.metainfo.xml DESTINATION share/metainfo)
foreach(taille ${ZENTIRO_TAILLES_ICONE})
  install(FILES ${zentiro_paquet_source}/icones/zentiro-${taille}.png
          DESTINATION share/icons/hicolor/${taille}x${taille}/apps RENAME zentiro.png)
  install(FILES ${zentiro_paquet_source}/icones/zentiro-progres-${taille}.png
          DESTINATION share/icons/hicolor/${taille}x${taille}/apps RENAME zentiro-progres.png)
endforeach()
# The organiser's part of a shared leaderboard on a server: the SQL file its
# owner runs and the script that strikes and puts back records. Apart from
# the game's data, which the launcher copies into every player's folder, and
# out of PATH: an occasional administration task, run with the psql it needs.
install(FILES ${PROJECT_SOURCE_DIR}/scripts/assets/classement_serveur.sql
        DESTINATION share/zentiro)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/organiser_classement.sh DESTINATION share/zentiro)
install(FILES ${zentiro_paquet_sortie}/zentiro.6 ${zentiro_paquet_sortie}/zentiro-progres.6
        DESTINATION share/man/man6)
install(FILES ${zentiro_paquet_sortie}/fr/zentiro.6 ${zentiro_paquet_sortie}/fr/zentiro-progres.6
        DESTINATION share/man/fr/man6)
