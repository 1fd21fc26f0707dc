#!/usr/bin/env bash
# What a desktop reads from the installed game: the menu entry and the
# AppStream metainfo pass their validators, and what they name is installed
# (the launcher, the icon at every size, the menu entry the metainfo points
# to); the manual page reads without a warning.
# Usage: installation.sh BUILD_DIR
set -euo pipefail
construit=$(readlink -f "$1")
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

# The package's layout: prefix /usr, under a folder of our own.
DESTDIR="$T" cmake --install "$construit" --prefix /usr >/dev/null
usr="$T/usr"
entree="$usr/share/applications/zentiro.desktop"
notice=$(ls "$usr"/share/metainfo/*.metainfo.xml)

desktop-file-validate "$entree" || echouer "desktop-file-validate refuse $entree"
appstreamcli validate --no-net "$notice" || echouer "appstreamcli refuse $notice"
# The tree as a whole: the metainfo's name matches its id, its menu entry is there.
appstreamcli validate-tree --no-net "$usr" || echouer "appstreamcli refuse l'arbre installé"

cle() { sed -n "s/^$1=//p" "$entree"; }
[[ "$(cle Name)" == Zentiro ]] || echouer "Name : $(cle Name)"
[[ -n "$(cle Comment)" ]] || echouer "pas de Comment"
[[ ";$(cle Categories)" == *";Game;"* ]] || echouer "Categories sans Game : $(cle Categories)"

# The menu runs Exec through the PATH, where /usr/games is.
commande=$(cle Exec)
[[ -x "$usr/games/$commande" ]] || echouer "Exec=$commande n'est pas un programme de games/"

icone=$(cle Icon)
for taille in 16 22 24 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${taille}x$taille/apps/$icone.png"
    [[ -f "$png" ]] || echouer "icône $taille absente : $png"
    [[ "$(identify -format '%m %wx%h' "$png")" == "PNG ${taille}x$taille" ]] ||
        echouer "icône $taille : $(identify -format '%m %wx%h' "$png")"
done

lance=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$notice")
[[ "$lance" == "$(basename "$entree")" ]] || echouer "la notice lance « $lance »"

# man prints the page's faults on stderr; the page itself goes nowhere.
erreurs=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man6/zentiro.6.gz" 2>&1 >/dev/null)
[[ -z "$erreurs" ]] || echouer "page de manuel : $erreurs"
LC_ALL=C.UTF-8 man -l "$usr/share/man/man6/zentiro.6.gz" | grep -q 'ClassementDesJoueurs.db' ||
    echouer "la page de manuel ne dit pas où sont les scores"
echo "installation : ok"
