#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a desktop reads from the installed game: the menu entry and the
# AppStream metainfo pass their validators, and what they name is installed
# (the launcher, the icon at every size, the menu entry the metainfo points
# to); the manual pages, English and French, read without a warning and
# explain every line the launcher and the game print on stderr.
# Usage: installation.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
construit=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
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
[[ "$(cle Name)" == Zentiro && "$(cle 'Name\[fr\]')" == Zentiro ]] ||
    echouer "Name : $(cle Name) / $(cle 'Name\[fr\]')"
# The default strings are English, the French ones are there for French
# desktops.
[[ "$(cle Comment)" == Click* ]] || echouer "Comment : $(cle Comment)"
[[ "$(cle 'Comment\[fr\]')" == Cliquez* ]] || echouer "Comment[fr] : $(cle 'Comment\[fr\]')"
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
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$notice" ||
    echouer "la notice ne donne pas la licence du jeu"

# Every stderr line the launcher (its "echec" calls and its usage line) and
# the game (the README's table) print, up to its first variable part, is
# explained in both pages' DIAGNOSTICS.
{
    sed -n 's/.*echec "\([^"$]*\).*/Zentiro : \1/p; s/.*echo "\(usage : [^"]*\)".*/\1/p' "$usr/games/zentiro"
    sed -n 's/^| `\(Zentiro : [^`…<]*\).*/\1/p' "$source_dir/README.md"
} | sed 's/ *$//' | sort -u >"$T/lignes.txt"
(($(wc -l <"$T/lignes.txt") >= 12)) || echouer "trop peu de lignes trouvées : $(cat "$T/lignes.txt")"

for page in man6 fr/man6; do
    chemin="$usr/share/man/$page/zentiro.6"
    # man prints the page's faults on stderr; the page itself goes nowhere.
    erreurs=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$chemin" 2>&1 >/dev/null)
    [[ -z "$erreurs" ]] || echouer "page $page : $erreurs"
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$chemin" >"$T/page.txt"
    grep -q 'ClassementDesJoueurs.db' "$T/page.txt" ||
        echouer "la page $page ne dit pas où sont les scores"
    # The lines as the page shows them, from DIAGNOSTICS to the next section.
    sed -n '/^DIAGNOSTICS/,/^[A-Z]/p' "$T/page.txt" >"$T/diagnostics.txt"
    while read -r ligne; do
        grep -qF -- "$ligne" "$T/diagnostics.txt" || echouer "la page $page n'explique pas « $ligne »"
    done <"$T/lignes.txt"
done
# And nothing more: every entry is a line some program still prints.
/usr/bin/python3 "$source_dir/tests/paquet/diagnostics.py" "$source_dir" \
    "$usr/share/man/man6/zentiro.6" "$usr/share/man/fr/man6/zentiro.6" ||
    echouer "les pages de manuel et les messages du code divergent"

# The pages carry the version and the month of the newest changelog entry,
# and so does the metainfo's newest release.
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
date_entree=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date)
jour=$(LC_ALL=C date -u -d "$date_entree" +%F)
mois_en=$(LC_ALL=C date -u -d "$date_entree" '+%B %Y')
for page in man6 fr/man6; do
    entete=$(grep -m1 '^\.TH ' "$usr/share/man/$page/zentiro.6")
    [[ "$entete" == *"\"Zentiro $version\""* ]] || echouer "page $page : $entete (version $version)"
done
grep -q "^\.TH ZENTIRO 6 \"$mois_en\"" "$usr/share/man/man6/zentiro.6" ||
    echouer "page anglaise : $(grep -m1 '^\.TH ' "$usr/share/man/man6/zentiro.6") (attendu $mois_en)"
premiere=$(grep -m1 '<release ' "$notice")
[[ "$premiere" == *"version=\"$version\" date=\"$jour\""* ]] ||
    echouer "la dernière version de la notice, $premiere, n'est pas $version du $jour"

grep -q '^NAME' <(LC_ALL=C.UTF-8 man -l "$usr/share/man/man6/zentiro.6") || echouer "la page anglaise n'est pas en anglais"
grep -q '^NOM' <(LC_ALL=C.UTF-8 man -l "$usr/share/man/fr/man6/zentiro.6") || echouer "la page française n'est pas en français"
echo "installation : ok"
