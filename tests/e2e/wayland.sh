#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a Wayland desktop with no X server for it: weston, a real
# compositor, runs nested in the test's Xvfb (its X11 backend), so that
# presses sent with xdotool reach it as a player's would, and its output is
# read from the Xvfb screen. The game is started without DISPLAY and runs
# natively on Wayland: its title is the X11 title pixel for pixel, a round
# is played and recorded, and "Quitter le jeu" ends it with status 0.
# Where no display can be opened at all, the game says so in one line and
# ends with status 1, instead of Qt's abort.
source "$(dirname "$0")/commun.sh"
WESTON_PID=""
trap '[[ -z "$WESTON_PID" ]] || kill "$WESTON_PID" 2>/dev/null || true; nettoyer' EXIT

ECRAN=1400x800x24 demarrer_x

# The game's 1280 x 720 from a screenshot of the whole screen. Weston draws
# its pointer into its output: the pointer waits on the output's last
# pixel, where the arrow, drawn from its tip down and to the right, is cut
# off but for a few pixels of the corner, which are left out of the
# comparison (they show the title picture, no button, in both).
decouper() {
    convert "$1" -crop "1280x720+$ORIGINE_X+$ORIGINE_Y" +repage -fill black \
        -draw 'rectangle 1272,712 1279,719' "$2"
}

# A runtime folder of the test's own, for both games and weston.
export XDG_RUNTIME_DIR="$TRAVAIL/execution"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --- The title under X11, for reference.
demarrer_jeu
capturer "$TRAVAIL/ecran.png"
decouper "$TRAVAIL/ecran.png" "$TRAVAIL/titre_x11.png"
fermer_et_mesurer >/dev/null

# --- Weston, with a socket of its own; kiosk-shell shows the game's window
# alone, at the output's corner.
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
xdotool mousemove --sync $((ORIGINE_X + 1279)) $((ORIGINE_Y + 719))

# The game as a Wayland session starts it: no DISPLAY, so no X11 at all.
(cd "$TRAVAIL" && exec env -u DISPLAY WAYLAND_DISPLAY=zentiro-essai XDG_SESSION_TYPE=wayland \
    SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS="unix:path=$TRAVAIL/aucun-bus" "$BIN" \
    >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") &
JEU_PID=$!

# Its title, once drawn, is the X11 one to the pixel.
debut=$(date +%s)
while :; do
    vivant || echouer "le jeu s'est arrêté sous Wayland"
    capturer "$TRAVAIL/ecran.png"
    decouper "$TRAVAIL/ecran.png" "$TRAVAIL/titre_wayland.png"
    ecart=$(compare -metric AE "$TRAVAIL/titre_x11.png" "$TRAVAIL/titre_wayland.png" null: 2>&1 || true)
    [[ "$ecart" == 0 ]] && break
    (($(date +%s) - debut < 20)) || echouer "titre sous Wayland : $ecart pixels diffèrent de celui sous X11"
    sleep 0.2
done
grep -q libqwayland "/proc/$JEU_PID/maps" || echouer "le jeu n'a pas chargé le greffon Wayland de Qt"
! grep -q libqxcb "/proc/$JEU_PID/maps" || echouer "le jeu a chargé le greffon X11 de Qt"
echo "titre sous Wayland : identique au pixel près à celui sous X11"

# --- A round with one miss and one hit, recorded.
lancer_manche "wayland"
rater_puis_toucher
while [[ -z "$(lignes_base "SELECT 1 FROM players WHERE Pseudo = 'wayland'" 2>/dev/null)" ]]; do
    (($(depuis_valide) < 20000)) || echouer "la manche n'est pas enregistrée"
    sleep 0.2
done
ligne=$(lignes_base "SELECT \"CiblesTouchées\", \"ClicsRatés\" FROM players WHERE Pseudo = 'wayland'")
[[ "$ligne" == "1|1" ]] || echouer "la base dit $ligne au lieu de 1|1"
echo "manche sous Wayland : 1 touché, 1 raté, enregistrée"

# --- Back to the title, then "Quitter le jeu": a clean end.
sleep 3.5
cliquer 1010 590                # "Menu"
sleep 1
cliquer 150 542                 # "Quitter le jeu"
for _ in $(seq 100); do vivant || break; sleep 0.05; done
! vivant || echouer "le jeu tourne encore après « Quitter le jeu »"
statut=0
wait "$JEU_PID" || statut=$?
JEU_PID=""
((statut == 0)) || echouer "le jeu s'est arrêté avec le statut $statut"
sans_plantage "Wayland"
echo "fermeture sous Wayland : statut 0"

# --- No display to open: one line, status 1, whether no session is named
# at all or the Wayland one named is not there.
while IFS='|' read -r cas wayland motif; do
    session=(-u WAYLAND_DISPLAY)
    [[ -z "$wayland" ]] || session=(WAYLAND_DISPLAY="$wayland")
    statut=0
    (cd "$TRAVAIL" && env -u DISPLAY "${session[@]}" DBUS_SESSION_BUS_ADDRESS="unix:path=$TRAVAIL/aucun-bus" \
        SDL_AUDIODRIVER=dummy timeout 20 "$BIN" >/dev/null 2>"$TRAVAIL/erreurs.txt") || statut=$?
    ((statut == 1)) || echouer "$cas : statut $statut ($(cat "$TRAVAIL/erreurs.txt"))"
    [[ $(wc -l <"$TRAVAIL/erreurs.txt") == 1 ]] || echouer "$cas : stderr : $(cat "$TRAVAIL/erreurs.txt")"
    grep -Eq "$motif" "$TRAVAIL/erreurs.txt" || echouer "$cas : ligne inattendue : $(cat "$TRAVAIL/erreurs.txt")"
    echo "$cas : « $(cat "$TRAVAIL/erreurs.txt") »"
done <<'FIN'
aucune session||^Zentiro : aucun affichage n'a pu être ouvert : could not connect to display$
session Wayland absente|zentiro-absent|^Zentiro : aucun affichage n'a pu être ouvert : .*wl_display
FIN
echo "wayland : ok"
