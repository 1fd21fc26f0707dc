#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screens reach each other only through the navigation seam of app/:
# no screen folder includes a header of another screen folder, and the
# lower layers never include the game above them (docs/developpement.md,
# "Qui dépend de qui"). Usage: dependances.sh SOURCE_DIR
set -euo pipefail
cd "$1"
ecrans=(menus selection round results)
fautes=0
# $1: the folder; the rest: the folders it must not include.
interdits() {
    local dossier=$1 f
    shift
    for f in "$@"; do
        [[ "$f" == "$dossier" ]] && continue
        if grep -Hn "^#include \"$f/" "$dossier"/*.h "$dossier"/*.cpp; then
            echo "ÉCHEC : $dossier/ inclut $f/" >&2
            fautes=$((fautes + 1))
        fi
    done
}
for e in "${ecrans[@]}"; do interdits "$e" "${ecrans[@]}"; done
interdits systeme app audio store ui "${ecrans[@]}"
interdits ui app audio store "${ecrans[@]}"
interdits store app audio ui "${ecrans[@]}"
interdits audio app store ui "${ecrans[@]}"
# "Mes progrès" is built on the core library, never on the game's screens.
interdits progres app audio "${ecrans[@]}"
((fautes == 0)) || exit 1
echo "dépendances : ok"
