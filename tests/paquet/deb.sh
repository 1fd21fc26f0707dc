#!/usr/bin/env bash
# The Debian package as CPack makes it: its name, its version everywhere it
# is written, dependencies computed from the program, the files it holds, a
# stripped program, an empty store, and no lintian error.
# Usage: deb.sh BUILD_DIR VERSION
set -euo pipefail
construit=$(readlink -f "$1")
version=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

cpack -G DEB --config "$construit/CPackConfig.cmake" -B "$T" >"$T/cpack.txt" 2>&1 ||
    { cat "$T/cpack.txt" >&2; echouer "cpack a échoué"; }
deb="$T/zentiro_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || echouer "pas de $(basename "$deb") : $(ls "$T")"
echo "paquet : $(basename "$deb"), $(stat -c %s "$deb") octets"

champ() { dpkg-deb -f "$deb" "$1"; }
[[ "$(champ Package)" == zentiro && "$(champ Version)" == "$version" ]] ||
    echouer "paquet $(champ Package) $(champ Version)"
[[ "$(champ Section)" == games ]] || echouer "Section : $(champ Section)"
depends=$(champ Depends)
echo "Depends: $depends"
# Libraries the program needs, each with its version: found by
# dpkg-shlibdeps, or named by the package for those the audio loads itself.
for bibliotheque in libc6 libqt6widgets6 libsqlite3-0 libsdl2-mixer-2.0-0 libstdc++6; do
    [[ ", $depends" == *", $bibliotheque (>= "* ]] ||
        echouer "Depends sans $bibliotheque : $depends"
done

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$T/liste.txt"
for chemin in /usr/games/zentiro /usr/lib/games/zentiro/zentiro \
    /usr/share/games/zentiro/ClassementDesJoueurs.db /usr/share/games/zentiro/EcranTitre.png \
    /usr/share/games/zentiro/Audio/music.mp3 /usr/share/games/zentiro/Audio/gmSound.wav \
    /usr/share/applications/zentiro.desktop /usr/share/metainfo/example.zentiro.zentiro.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/zentiro.png /usr/share/icons/hicolor/256x256/apps/zentiro.png \
    /usr/share/man/man6/zentiro.6.gz /usr/share/doc/zentiro/copyright /usr/share/doc/zentiro/changelog.gz; do
    grep -qx "$chemin" "$T/liste.txt" || echouer "le paquet ne contient pas $chemin"
done

dpkg-deb -x "$deb" "$T/contenu"
c="$T/contenu/usr"
readelf -S "$c/lib/games/zentiro/zentiro" | grep -q '\.symtab' && echouer "programme non dépouillé"
# Whatever the store's tables, the one shipped holds no row of anyone's.
sqlite3 "$c/share/games/zentiro/ClassementDesJoueurs.db" .dump >"$T/base.sql"
grep -q '^CREATE TABLE' "$T/base.sql" || echouer "la base livrée n'a pas de table"
! grep -q '^INSERT' "$T/base.sql" || echouer "la base livrée contient des lignes"

zcat "$c/share/doc/zentiro/changelog.gz" >"$T/changelog"
[[ "$(dpkg-parsechangelog -l "$T/changelog" -S Version)" == "$version" ]] ||
    echouer "le changelog s'arrête à $(dpkg-parsechangelog -l "$T/changelog" -S Version)"
notice=$(grep -o '<release version="[^"]*"' "$c/share/metainfo/"*.metainfo.xml | head -1)
[[ "$notice" == "<release version=\"$version\"" ]] || echouer "la notice AppStream dit $notice"

# lintian fails on any error; its whole report is shown.
statut=0
lintian --fail-on error --display-level '>=info' "$deb" >"$T/lintian.txt" 2>&1 || statut=$?
grep -v 'root privileges' "$T/lintian.txt" || true
((statut == 0)) || echouer "lintian trouve des erreurs (statut $statut)"
echo "deb : ok"
