#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts timed from outside, in a private X server with no window manager:
# from the spawn of a command to the title picture read back from its window.
# - the installed launcher with a prepared player's folder, the game started
#   directly in that folder, and a bare Qt window drawing the same picture and
#   title in the same faces: ratios to the bare window, and what the launcher
#   adds to the game started directly;
# - the game with 100 000 stored players against the game with none, next to
#   SQLite's own stepping of the ranking query on that store.
# Usage: demarrage.sh BUILD_DIR RUN_DIR [ROUNDS]
set -euo pipefail
# On a private session bus, as on a desktop. With none, libdbus starts one
# through dbus-launch for every program that asks for the bus (the game's
# widgets wake the toolkit's accessibility bridge, which does), a cost no
# player on a desktop pays and that weighs on each program differently.
if [[ -z "${DEMARRAGE_BUS_PRIVE:-}" ]]; then
    exec env DEMARRAGE_BUS_PRIVE=1 dbus-run-session -- bash "$0" "$@"
fi
construit=$(readlink -f "$1")
run=$(readlink -f "$2")
tours=${3:-20}
T=$(mktemp -d)
XVFB_PID=""
trap '[[ -z "$XVFB_PID" ]] || kill "$XVFB_PID" 2>/dev/null; rm -rf "$T"' EXIT
chrono="$construit/bench/demarrage/demarrage_chrono"
fenetre="$construit/bench/menus/fenetre_minimale"

cmake --install "$construit" --prefix "$T/prefixe" >/dev/null
lanceur="$T/prefixe/games/zentiro"
jeu="$T/prefixe/lib/games/zentiro/zentiro"

n=$((RANDOM % 400 + 1200))
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
export XDG_RUNTIME_DIR="$T/execution"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The prepared folder: the launcher's first start makes and fills it.
export HOME="$T/maison"
mkdir "$HOME"
unset XDG_DATA_HOME
timeout 5 "$lanceur" >/dev/null 2>&1 || true
joueur="$HOME/.local/share/zentiro"
[[ -f "$joueur/ClassementDesJoueurs.db" ]] || { echo "le lanceur n'a pas préparé $joueur" >&2; exit 1; }

echo "démarrage jusqu'à l'écran titre peint, $tours tours :"
"$chrono" "$joueur" "$tours" "fenêtre Qt, même titre=$fenetre --titre" "jeu lancé directement=$jeu" \
    "jeu par le lanceur=$lanceur"
echo "ce qu'ajoute le lanceur :"
"$chrono" "$joueur" "$tours" "jeu lancé directement=$jeu" "jeu par le lanceur=$lanceur"

# 100 000 players in a copy of the folder, best rounds spread as in play.
grand="$T/grand"
cp -a "$joueur" "$grand"
sqlite3 "$grand/ClassementDesJoueurs.db" "
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO players SELECT 'joueur' || i, abs(random() % 60), abs(random() % 20),
    abs(random() % 60) / 10.0, abs(random() % 40000) / 100.0 FROM n;"
echo "100 000 joueurs :"
"$chrono" "$joueur" "$tours" "jeu, aucun joueur=$jeu" "jeu, 100 000 joueurs=cd=$grand $jeu"
pas="$construit/bench/demarrage/demarrage_pas_sqlite"
base="$grand/ClassementDesJoueurs.db"
echo "  SQLite seul, requête du classement sur 100 000 joueurs : $("$pas" "$base") ms (médiane de 7 dans un même processus)"
# What 100 000 players add to the start against SQLite's own stepping, the
# two taken one right after the other in each round, since the machine's
# load moves both: the stepping as a start pays it, the first one of a
# fresh process, whose memory the kernel hands out page by page.
for _ in $(seq "$tours"); do
    ecart=$("$chrono" "$joueur" 1 "aucun=$jeu" "cent mille=cd=$grand $jeu" | sed -n 's/.*écart médian +\{0,1\}\([-0-9.]*\) ms.*/\1/p')
    echo "$ecart $("$pas" "$base" 1)"
done | awk '
    { ecart[NR] = $1; plancher[NR] = $2; rapport[NR] = $1 / $2 }
    function mediane(t, n,   i, j, x) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && t[j - 1] > t[j]; j--) { x = t[j]; t[j] = t[j - 1]; t[j - 1] = x }
        return n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
    }
    END {
        printf "  ce qu'\''ajoutent 100 000 joueurs, tour par tour à côté du premier pas de SQLite dans un processus neuf :\n"
        printf "    écart médian %+.1f ms, pas de SQLite médian %.1f ms, rapport médian %.2f (%d tours)\n", mediane(ecart, NR), mediane(plancher, NR), mediane(rapport, NR), NR
    }'
