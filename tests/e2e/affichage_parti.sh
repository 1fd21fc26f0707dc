#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end of the desktop with the game open (a logout): the X server goes
# away at the title, on the name entry, during the countdown, during the
# ticks, on the results and while the record step waits for the store;
# then the Wayland compositor (weston, nested in an Xvfb) on the results.
# Each time the game ends with status 1 and one line, never an abort, and a
# round whose record step had started is stored whole or not at all.
source "$(dirname "$0")/commun.sh"
WESTON_PID=""
trap '[[ -z "$WESTON_PID" ]] || kill "$WESTON_PID" 2>/dev/null || true; nettoyer' EXIT
export XDG_RUNTIME_DIR="$TRAVAIL/execution"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The game's end once its display is gone: status 1, one line on stderr
# that says the connection broke, nothing else, no crash.
verifier_fin() {
    local moment=$1 statut=0 i
    for i in $(seq 400); do vivant || break; sleep 0.05; done
    vivant && echouer "$moment : le jeu tourne encore 20 s après la fin de l'affichage"
    wait "$JEU_PID" || statut=$?
    JEU_PID=""
    sans_plantage "$moment"
    [[ $statut == 1 ]] || echouer "$moment : statut $statut au lieu de 1 : $(cat "$TRAVAIL/erreurs.txt")"
    [[ $(wc -l <"$TRAVAIL/erreurs.txt") == 1 ]] && grep -q "connection broke" "$TRAVAIL/erreurs.txt" ||
        echouer "$moment : stderr « $(cat "$TRAVAIL/erreurs.txt") »"
    echo "$moment : statut 1, « $(cat "$TRAVAIL/erreurs.txt") »"
}

# Waits up to $2 s for the screen to show colour $1.
attendre_couleur() {
    local debut=$SECONDS
    while :; do
        capturer "$TRAVAIL/avant.png"
        [[ -n "$(zone_couleur "$TRAVAIL/avant.png" "$1")" ]] && return 0
        ((SECONDS - debut < $2)) || echouer "l'écran ne montre pas $1 après $2 s"
        sleep 0.2
    done
}

essayer() {
    local moment=$1 couleur=$2
    demarrer_x
    demarrer_jeu
    case "$moment" in
    titre) sleep 1 ;;
    saisie) cliquer 150 200; sleep 1 ;;
    decompte) lancer_manche decompte; sleep 1.5 ;;
    tics) lancer_manche tics; sleep 6 ;;
    resultats) lancer_manche resultats; sleep 14 ;;
    esac
    if [[ $moment == resultats ]]; then
        attendre_couleur "$couleur" 10
    elif [[ -n "$couleur" ]]; then
        capturer "$TRAVAIL/avant.png"
        [[ -n "$(zone_couleur "$TRAVAIL/avant.png" "$couleur")" ]] ||
            echouer "$moment : l'écran ne montre pas ce moment de la partie ($couleur)"
    fi
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    verifier_fin "$moment"
}

essayer titre "#ff0000"     # the red title
essayer saisie ""
essayer decompte "#39a912"  # a green countdown number
essayer tics "#fb8007"      # an orange tick number
essayer resultats "#09a509" # the results

# The record step waiting for the store another program holds: the X
# server goes while it waits. Once the holder lets go, the round is there
# whole or not at all.
demarrer_x
demarrer_jeu
lancer_manche etape
while (($(depuis_valide) < 11000)); do sleep 0.1; done
prendre_verrou
while (($(depuis_valide) < 14500)); do sleep 0.1; done
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
verifier_fin "étape record"
rendre_verrou
ligne=$(lignes_base "SELECT count(*), coalesce(max(\"CiblesTouchées\" = 0 AND \"ClicsRatés\" = 0
                     AND CiblesParSec = 0 AND Score = 0), 1) FROM players WHERE Pseudo = 'etape'")
[[ "$ligne" == "0|1" || "$ligne" == "1|1" ]] || echouer "étape record : la base dit $ligne"

# --- Weston on the results, the game on it without X11.
demarrer_x
weston --backend=x11-backend.so --use-pixman --width=1280 --height=720 --shell=kiosk-shell.so \
    --socket=zentiro-essai --idle-time=0 --no-config --log="$TRAVAIL/weston.txt" &
WESTON_PID=$!
for _ in $(seq 200); do [[ -S "$XDG_RUNTIME_DIR/zentiro-essai" ]] && break; sleep 0.05; done
[[ -S "$XDG_RUNTIME_DIR/zentiro-essai" ]] || echouer "weston n'a pas démarré : $(tail -5 "$TRAVAIL/weston.txt")"
sortie_weston=$(timeout 10 xdotool search --sync --class '^Weston Compositor$' | head -1) ||
    echouer "pas de fenêtre de weston"
eval "$(xdotool getwindowgeometry --shell "$sortie_weston")"
ORIGINE_X=$X
ORIGINE_Y=$Y
(cd "$TRAVAIL" && exec env -u DISPLAY WAYLAND_DISPLAY=zentiro-essai XDG_SESSION_TYPE=wayland \
    SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS="unix:path=$TRAVAIL/aucun-bus" "$BIN" \
    >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") &
JEU_PID=$!
attendre_couleur "#ff0000" 20   # the red title
lancer_manche wayland
sleep 14
attendre_couleur "#09a509" 10   # the results
kill "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null || true
WESTON_PID=""
verifier_fin "weston, résultats"
echo "affichage parti : ok"
