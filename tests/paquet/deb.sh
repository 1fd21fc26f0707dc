#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as dpkg-buildpackage makes it from debian/, built twice
# from two copies of the sources at different places: both builds give the
# same bytes. One of them is then checked: its name and version everywhere
# they are written, the dependencies computed from the program, the files it
# holds, a stripped and hardened program, an empty store, and lintian on the
# .changes without an error or a warning.
# The builds skip the unit tests (nocheck): the suite runs them already.
# Usage: deb.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$(readlink -f "$1")
version=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

# Different paths and depths: nothing of the place of the build may leak
# into the package. Both builds start from one copy of the sources taken
# first (paquet.sh copies it again, cleanly, for each), so both build the
# same files even if the working tree changes meanwhile. They run side by
# side, one job each, at a lower priority: most of a package build is
# single-threaded (dh's steps, the link, compression), and the tests that
# run beside this one time the real game. Not the lowest: on a machine
# where others built too, this test then took 12 minutes.
# The copy takes what scripts/paquet.sh takes: the files git knows or would
# add, or outside a checkout everything but the build folders.
copie="$T/sources"
mkdir "$copie"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do
            if [[ -e "$source_dir/$f" ]]; then printf '%s\0' "$f"; fi
        done | tar -C "$source_dir" --null -T - -cf - | tar -xf - -C "$copie"
else
    tar -C "$source_dir" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$copie"
fi
un="$T/un"
deux="$T/deux/plus/loin"
construire() {  # DOSSIER
    mkdir -p "$1"
    DEB_BUILD_OPTIONS="nocheck parallel=1" nice -n 10 bash "$copie/scripts/paquet.sh" "$1" -Pnocheck \
        >"$1.log" 2>&1
}
construire "$un" &
pid_un=$!
construire "$deux" &
pid_deux=$!
for d in un deux; do
    pid=pid_$d
    wait "${!pid}" || { tail -n 40 "${!d}.log" >&2; echouer "dpkg-buildpackage a échoué dans ${!d}"; }
done

arch=$(dpkg --print-architecture)
deb="$un/zentiro_${version}_$arch.deb"
changes="$un/zentiro_${version}_$arch.changes"
[[ -f "$deb" && -f "$changes" ]] || echouer "pas de $(basename "$deb") : $(ls "$un")"
echo "paquet : $(basename "$deb"), $(stat -c %s "$deb") octets"

# Reproducible: the same .deb files, byte for byte, the debug symbols too.
(cd "$un" && ls -- *.deb) >"$T/debs-un.txt"
(cd "$deux" && ls -- *.deb) >"$T/debs-deux.txt"
cmp -s "$T/debs-un.txt" "$T/debs-deux.txt" ||
    echouer "les deux constructions ne donnent pas les mêmes paquets : $(paste -sd' ' "$T/debs-un.txt") / $(paste -sd' ' "$T/debs-deux.txt")"
while read -r nom; do
    if ! cmp -s "$un/$nom" "$deux/$nom"; then
        # Where they differ, to start the search.
        for d in "$un" "$deux"; do
            mkdir -p "$d/x-$nom" && dpkg-deb -R "$d/$nom" "$d/x-$nom"
        done
        diff -r "$un/x-$nom" "$deux/x-$nom" >&2 || true
        echouer "$nom diffère d'une construction à l'autre"
    fi
    echo "reproductible : $nom ($(sha256sum <"$un/$nom" | cut -c1-16))"
done <"$T/debs-un.txt"

champ() { dpkg-deb -f "$deb" "$1"; }
[[ "$(champ Package)" == zentiro && "$(champ Version)" == "$version" ]] ||
    echouer "paquet $(champ Package) $(champ Version)"
[[ "$(champ Section)" == games ]] || echouer "Section : $(champ Section)"
depends=$(champ Depends)
recommends=$(champ Recommends)
suggests=$(champ Suggests)
echo "Depends: $depends"
echo "Recommends: $recommends"
echo "Suggests: $suggests"
# Libraries the program links, each with its version: found by
# dpkg-shlibdeps.
for bibliotheque in libc6 libqt6widgets6 libsqlite3-0 libstdc++6; do
    [[ ", $depends" == *", $bibliotheque (>= "* ]] ||
        echouer "Depends sans $bibliotheque : $depends"
done
# What the window needs and the program does not show: always there.
for besoin in qt6-qpa-plugins fonts-liberation; do
    [[ ", $depends," == *", $besoin,"* ]] || echouer "Depends sans $besoin : $depends"
done
# Qt's Wayland plugin: installed by default, not required on X11.
[[ ", $recommends," == *", qt6-wayland,"* ]] || echouer "Recommends sans qt6-wayland : $recommends"
[[ ", $depends," != *", qt6-wayland"[,\ ]* ]] || echouer "qt6-wayland dans Depends : $depends"
# What the package managers show: English.
[[ "$(champ Description)" == "mouse speed and accuracy game"* ]] ||
    echouer "Description : $(champ Description | head -1)"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$T/liste.txt"
for chemin in /usr/games/zentiro /usr/lib/games/zentiro/zentiro \
    /usr/share/games/zentiro/ClassementDesJoueurs.db /usr/share/games/zentiro/EcranTitre.png \
    /usr/share/games/zentiro/Audio/music.mp3 /usr/share/games/zentiro/Audio/gmSound.wav \
    /usr/share/applications/zentiro.desktop /usr/share/metainfo/example.zentiro.zentiro.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/zentiro.png /usr/share/icons/hicolor/256x256/apps/zentiro.png \
    /usr/share/man/man6/zentiro.6.gz /usr/share/man/fr/man6/zentiro.6.gz \
    /usr/games/zentiro-progres /usr/share/applications/zentiro-progres.desktop \
    /usr/share/icons/hicolor/48x48/apps/zentiro-progres.png \
    /usr/share/icons/hicolor/256x256/apps/zentiro-progres.png \
    /usr/share/man/man6/zentiro-progres.6.gz /usr/share/man/fr/man6/zentiro-progres.6.gz \
    /usr/share/zentiro/classement_serveur.sql /usr/share/zentiro/organiser_classement.sh \
    /usr/share/doc/zentiro/copyright /usr/share/doc/zentiro/changelog.gz /etc/zentiro/classement; do
    grep -qx "$chemin" "$T/liste.txt" || echouer "le paquet ne contient pas $chemin"
done

dpkg-deb -x "$deb" "$T/contenu"
# The machine's leaderboard setting: a conffile, so an administrator's
# edit survives upgrades, and only comments, so the game keeps its local
# file until one is written.
dpkg-deb -I "$deb" conffiles | grep -qx /etc/zentiro/classement ||
    echouer "/etc/zentiro/classement n'est pas un conffile : $(dpkg-deb -I "$deb" conffiles 2>&1)"
! grep -Ev '^[[:space:]]*(#|$)' "$T/contenu/etc/zentiro/classement" ||
    echouer "/etc/zentiro/classement règle déjà un serveur"
c="$T/contenu/usr"
programme="$c/lib/games/zentiro/zentiro"
# readelf's reports are read whole (a grep -q that stops early would kill
# readelf with SIGPIPE, which pipefail counts as a failure).
readelf -SW "$programme" >"$T/sections.txt"
readelf -hlW --dyn-syms -d "$programme" >"$T/elf.txt"
! grep -q '\.symtab' "$T/sections.txt" || echouer "programme non dépouillé"
# The hardening Debian's build flags give: PIE, full RELRO with immediate
# binding, a stack protector.
grep -q 'DYN (Position-Independent Executable' "$T/elf.txt" || echouer "programme non PIE"
grep -q GNU_RELRO "$T/elf.txt" || echouer "programme sans RELRO"
grep -q '(FLAGS).*BIND_NOW' "$T/elf.txt" || echouer "programme sans BIND_NOW"
grep -q 'UND __stack_chk_fail' "$T/elf.txt" || echouer "programme sans protection de pile"

# The libraries the game loads itself, as the program's .note.dlopen notes
# name them: each is the package relation its priority calls for, with a
# version, and in no other field. A library added to the notes without its
# relation, or a relation left behind, fails here.
objcopy -O binary --only-section=.note.dlopen "$programme" "$T/notes.bin"
/usr/bin/python3 - "$T/notes.bin" >"$T/notes.txt" <<'FIN' || echouer "notes .note.dlopen illisibles"
import json, struct, sys
donnees = open(sys.argv[1], "rb").read()
i = 0
while i < len(donnees):
    taille_nom, taille_texte, type_ = struct.unpack_from("<III", donnees, i)
    i += 12
    nom = donnees[i:i + taille_nom].rstrip(b"\0")
    i += (taille_nom + 3) // 4 * 4
    texte = donnees[i:i + taille_texte].rstrip(b"\0")
    i += (taille_texte + 3) // 4 * 4
    if nom != b"FDO" or type_ != 0x407c0c0a:
        continue
    for element in json.loads(texte):
        for soname in element["soname"]:
            print(soname, element["priority"])
FIN
cat "$T/notes.txt"
for soname in libSDL2-2.0.so.0 libSDL2_mixer-2.0.so.0 libpq.so.5; do
    grep -q "^$soname " "$T/notes.txt" || echouer "pas de note .note.dlopen pour $soname"
done
while read -r soname priorite; do
    # The package that ships the library on this system.
    paquet=$(dpkg -S "*/$soname" 2>/dev/null | head -n 1 | cut -d: -f1)
    [[ -n "$paquet" ]] || echouer "aucun paquet installé ne fournit $soname"
    case $priorite in
    required) champ_attendu=Depends ;;
    recommended) champ_attendu=Recommends ;;
    suggested) champ_attendu=Suggests ;;
    *) echouer "$soname : priorité inconnue $priorite" ;;
    esac
    for nom_champ in Depends Recommends Suggests; do
        valeur=$(champ "$nom_champ")
        if [[ "$nom_champ" == "$champ_attendu" ]]; then
            [[ ", $valeur" == *", $paquet (>= "* ]] ||
                echouer "$soname ($priorite) : $nom_champ sans $paquet (>= …) : $valeur"
        else
            [[ ", $valeur" != *", $paquet "* && ", $valeur," != *", $paquet,"* ]] ||
                echouer "$soname ($priorite) : $paquet aussi dans $nom_champ : $valeur"
        fi
    done
    echo "chargée par le jeu : $soname ($priorite) -> $champ_attendu: $paquet"
done <"$T/notes.txt"

# Whatever the store's tables, the one shipped holds no row of anyone's.
sqlite3 "$c/share/games/zentiro/ClassementDesJoueurs.db" .dump >"$T/base.sql"
grep -q '^CREATE TABLE' "$T/base.sql" || echouer "la base livrée n'a pas de table"
! grep -q '^INSERT' "$T/base.sql" || echouer "la base livrée contient des lignes"

# One version everywhere: package, changelog, AppStream release, man pages.
zcat "$c/share/doc/zentiro/changelog.gz" >"$T/changelog"
[[ "$(dpkg-parsechangelog -l "$T/changelog" -S Version)" == "$version" ]] ||
    echouer "le changelog s'arrête à $(dpkg-parsechangelog -l "$T/changelog" -S Version)"
notice=$(grep -m1 -o '<release version="[^"]*"' "$c/share/metainfo/"*.metainfo.xml)
[[ "$notice" == "<release version=\"$version\"" ]] || echouer "la notice AppStream dit $notice"
for page in man6 fr/man6; do
    zcat "$c/share/man/$page/zentiro.6.gz" >"$T/page.6"
    grep -q "^\.TH ZENTIRO 6 .*\"Zentiro $version\"" "$T/page.6" ||
        echouer "la page $page ne dit pas la version $version"
    zcat "$c/share/man/$page/zentiro-progres.6.gz" >"$T/page.6"
    grep -q "^\.TH ZENTIRO\\\\-PROGRES 6 .*\"Zentiro $version\"" "$T/page.6" ||
        echouer "la page $page de zentiro-progres ne dit pas la version $version"
done

# The licence a distributor reads: machine-readable, the full text named.
copyright="$c/share/doc/zentiro/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    echouer "copyright n'est pas au format lisible par machine"
grep -q '^License: GPL-3.0-or-later$' "$copyright" || echouer "copyright sans GPL-3.0-or-later"

# lintian on the whole upload (package, debug symbols, .changes): no error,
# no warning. Its whole report is shown.
statut=0
lintian --fail-on error,warning --display-level '>=info' --pedantic "$changes" >"$T/lintian.txt" 2>&1 ||
    statut=$?
grep -v 'root privileges' "$T/lintian.txt" || true
((statut == 0)) || echouer "lintian trouve des erreurs ou des avertissements (statut $statut)"
echo "deb : ok"
