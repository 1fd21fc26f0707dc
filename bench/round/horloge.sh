#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The round's length seen from outside, on the real game in a private X
# server with no window manager: from the first frame showing the green
# countdown to the first frame showing "TEMPS ÉCOULÉ", 13 s by the round's
# schedule, caught by manche_chrono reading the screen every millisecond.
# Each game given is played ROUNDS times, the games taking turns round by
# round so that a busy moment of the machine weighs on all of them; first on
# the machine as it is, then beside two busy loops (one per core) and a
# client that grabs the whole screen without pause, as a screen recorder
# does (manche_chrono --capture).
# Where allowed, the reader of the screen runs at a real-time priority, so
# that the machine's load delays the game and not the reading of its frames.
# Usage: horloge.sh MANCHE_CHRONO RUN_DIR ROUNDS NAME=BINARY [NAME=BINARY...]
set -euo pipefail
priorite=""
if chrt -f 10 true 2>/dev/null; then priorite="chrt -f 10"; fi
chrono=$(readlink -f "$1")
run=$(readlink -f "$2")
tours=$3
shift 3
T=$(mktemp -d)
XVFB_PID=""
JEU_PID=""
CHARGE=()
arreter_charge() {
    local p
    for p in "${CHARGE[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${CHARGE[@]}"; do wait "$p" 2>/dev/null || true; done
    CHARGE=()
}
nettoyer() {
    arreter_charge
    [[ -z "$JEU_PID" ]] || kill -9 "$JEU_PID" 2>/dev/null || true
    [[ -z "$XVFB_PID" ]] || kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$T"
}
trap nettoyer EXIT

n=$((RANDOM % 400 + 1600))
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n"
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done

# One round of the game: started in a fresh copy of run/, a new name typed,
# timed from "Valider" on, then the game is ended.
une_manche() {
    local bin=$1 dossier="$T/partie" fenetre X Y resultat
    rm -rf "$dossier"
    cp -a "$run/." "$dossier"
    (cd "$dossier" && exec env SDL_AUDIODRIVER=dummy \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$T/aucun-bus" "$bin" >/dev/null 2>&1) &
    JEU_PID=$!
    fenetre=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zentiro$' | head -1 || true)
    if [[ -z "$fenetre" ]]; then
        kill -9 "$JEU_PID" 2>/dev/null || true
        JEU_PID=""
        echo "échec : pas de fenêtre"
        return
    fi
    eval "$(xdotool getwindowgeometry --shell "$fenetre" | grep -E '^[XY]=')"
    sleep 0.5
    xdotool mousemove --sync $((X + 150)) $((Y + 200)) click 1   # "Jouer"
    sleep 0.5
    xdotool mousemove --sync $((X + 235)) $((Y + 370)) click 1   # the name entry
    xdotool type --delay 30 "horloge"
    $priorite "$chrono" "$fenetre" 60 >"$T/mesure" &
    local chrono_pid=$!
    xdotool mousemove --sync $((X + 215)) $((Y + 488)) click 1   # "Valider"
    if wait "$chrono_pid"; then resultat=$(cat "$T/mesure"); else resultat="échec"; fi
    kill -9 "$JEU_PID" 2>/dev/null || true
    wait "$JEU_PID" 2>/dev/null || true
    JEU_PID=""
    echo "$resultat"
}

passage() {
    local etat=$1 i jeu nom bin
    echo "$etat (charge avant : $(cut -d' ' -f1-3 /proc/loadavg)) :"
    for i in $(seq "$tours"); do
        for jeu in "${JEUX[@]}"; do
            nom=${jeu%%=*}
            bin=${jeu#*=}
            echo "  $nom, manche $i : $(une_manche "$bin")"
        done
    done
    echo "  (charge après : $(cut -d' ' -f1-3 /proc/loadavg))"
}

# The games' paths, made absolute: each runs in a folder of its own.
JEUX=()
for jeu in "$@"; do JEUX+=("${jeu%%=*}=$(readlink -f "${jeu#*=}")"); done
passage "machine telle quelle" | tee "$T/telle_quelle"

for _ in 1 2; do
    sh -c 'while :; do :; done' &
    CHARGE+=($!)
done
"$chrono" --capture &
CHARGE+=($!)
passage "deux boucles occupées et une capture d'écran sans pause" | tee "$T/chargee"
arreter_charge

# Medians of the ratio, per game and state.
for f in telle_quelle chargee; do
    for jeu in "${JEUX[@]}"; do
        nom=${jeu%%=*}
        grep -F "  $nom, manche" "$T/$f" | sed -n 's/.*rapport \([0-9.]*\).*/\1/p' | sort -n |
            awk -v nom="$nom" -v etat="$f" '{ r[NR] = $1 }
                END { if (NR) printf "médiane, %s, %s : %s (%d manches)\n", etat, nom,
                      NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2, NR }'
    done
done
