# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server, the real game started
# in a copy of run/, and real input events sent to it from outside.
# Usage: source commun.sh ZENTIRO_BINARY FERMER_FENETRE_BINARY RUN_DIR
set -euo pipefail

BIN=$(readlink -f "$1")
FERMER=$(readlink -f "$2")
RUN=$(readlink -f "$3")
TRAVAIL=$(mktemp -d)
JEU_PID=""
XVFB_PID=""
# How long the game may take to end after a close request. Sanitizer builds
# are several times slower, and their leak check runs at exit: they raise it.
LIMITE_FERMETURE_MS=${LIMITE_FERMETURE_MS:-1000}
WM_PID=""

echouer() {
    echo "ÉCHEC : $*" >&2
    # A game that still runs when a test gives up shows where each of its
    # threads is waiting.
    if [[ -n "$JEU_PID" ]] && vivant && command -v gdb >/dev/null; then
        echo "--- fils du jeu" >&2
        timeout 60 gdb -p "$JEU_PID" -batch -ex "thread apply all bt 30" 2>&1 |
            grep -E '^(Thread|#)' >&2 || true
    fi
    if [[ -f "$TRAVAIL/sortie.txt" ]]; then
        echo "--- sortie du jeu (fin)" >&2
        tail -20 "$TRAVAIL/sortie.txt" >&2
        echo "--- erreurs du jeu" >&2
        cat "$TRAVAIL/erreurs.txt" >&2
    fi
    exit 1
}

# The store-holding program of prendre_verrou. Not VERROU_PID: bash gives
# that name to a coprocess named VERROU (a test runs one) and unsets it when
# the coprocess ends.
PID_VERROU=""
nettoyer() {
    [[ -n "$PID_VERROU" ]] && kill "$PID_VERROU" 2>/dev/null || true
    [[ -n "$JEU_PID" ]] && kill -9 "$JEU_PID" 2>/dev/null || true
    [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$TRAVAIL"
}
trap nettoyer EXIT

# Xvfb on a display number nobody uses, as large as ECRAN says, or as wide
# as given (two games side by side). Xvfb picks the number itself, taking
# its lock file as it goes, so tests started at the same moment never share
# a display; it writes the number once it accepts connections.
demarrer_x() {
    local ecran=${ECRAN:-1280x720x24} n=""
    [[ -z "${1:-}" ]] || ecran="${1}x720x24"
    : >"$TRAVAIL/affichage"
    Xvfb -displayfd 3 -screen 0 "$ecran" -nolisten tcp 3>"$TRAVAIL/affichage" >/dev/null 2>&1 &
    XVFB_PID=$!
    # The number comes with its newline, in one write.
    for _ in $(seq 200); do
        read -r n <"$TRAVAIL/affichage" && [[ -n "$n" ]] && break
        n=""
        sleep 0.05
    done
    [[ -n "$n" ]] || echouer "Xvfb n'a pas démarré"
    export DISPLAY=":$n"
}

# A light window manager, for the tests that need one to honour size hints.
demarrer_wm() {
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    sleep 0.5
}

# Starts the game in the work folder as it stands and waits for its window.
# The arguments are the command: environment settings first if any (they
# come after the silent sound driver, so they override it), then the
# program, possibly behind a command that runs it as another user.
# With no session bus named, libdbus would start one for the X display
# through dbus-launch, once for the toolkit and once for SDL, which race
# each other and outlive the test. A desktop has its bus; here the game is
# given an address where there is none.
lancer_jeu() {
    local bus=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$TRAVAIL/aucun-bus}
    (cd "$TRAVAIL" && exec env SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS="$bus" "$@" \
        >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") &
    JEU_PID=$!
    FENETRE=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zentiro$' | head -1) ||
        echouer "la fenêtre Zentiro n'est pas apparue"
    eval "$(xdotool getwindowgeometry --shell "$FENETRE")"
    ORIGINE_X=$X
    ORIGINE_Y=$Y
    sleep 0.5
}

# Copies run/ and starts the game there.
demarrer_jeu() {
    cp -a "$RUN/." "$TRAVAIL/"
    lancer_jeu "$BIN"
}

base() { echo "$TRAVAIL/ClassementDesJoueurs.db"; }

# A press and release of the left button at (x, y) of the window.
cliquer() {
    xdotool mousemove --sync $((ORIGINE_X + $1)) $((ORIGINE_Y + $2)) click 1
}

taper() { xdotool type --delay 30 "$1"; }

# From the title screen: "Jouer", the name typed in the entry, "Valider".
nouveau_nom() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    cliquer 235 370                 # the name entry
    taper "$1"
    cliquer 215 488                 # "Valider"
}

# The window's picture, saved to the file given.
capturer() { import -window root "$1"; }

# Bounding box "x y w h" of the pixels of one colour in a picture, in window
# coordinates; empty when there is none.
zone_couleur() {
    local boite
    boite=$(convert "$1" +transparent "$2" -trim -format '%w %h %X %Y' info: 2>/dev/null || true)
    read -r w h x y <<<"$boite"
    # -trim of a picture with no such pixel leaves a 1x1 page.
    if [[ -z "${w:-}" || "$w" -le 1 ]]; then return 0; fi
    echo "$((x - ORIGINE_X)) $((y - ORIGINE_Y)) $w $h"
}

# Number of pixels of one colour in a picture.
pixels_couleur() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# True while the game's process runs (an ended child that is not yet reaped
# is a zombie, which kill -0 would still find).
vivant() {
    local pid nom etat
    read -r pid nom etat _ 2>/dev/null <"/proc/$JEU_PID/stat" || return 1
    [[ "$etat" != Z ]]
}

# Sends the window manager's close request and waits up to $1 ms for the
# process to end; prints the milliseconds it took, or "vivant" if it still
# runs then. Counted from the moment the request left, not from the start
# of the small program that sends it.
fermer_et_attendre() {
    attendre_fin "$("$FERMER" "$FENETRE")" "$1"
}

# The milliseconds from DEBUT (date +%s%N) to the game's end, or "vivant"
# once LIMITE_MS have gone by with the game still running.
attendre_fin() {
    local debut=$1 fin
    local limite=$((debut + $2 * 1000000))
    while :; do
        fin=$(date +%s%N)
        if ! vivant; then
            wait "$JEU_PID" 2>/dev/null || true
            JEU_PID=""
            echo $(((fin - debut) / 1000000))
            return 0
        fi
        if ((fin > limite)); then
            echo vivant
            return 0
        fi
        sleep 0.002
    done
}

# The close request, and the milliseconds the process took to end; fails
# past three times the limit.
fermer_et_mesurer() {
    local ms
    ms=$(fermer_et_attendre $((LIMITE_FERMETURE_MS * 3)))
    [[ "$ms" != vivant ]] ||
        echouer "le jeu ne s'est pas arrêté $((LIMITE_FERMETURE_MS * 3)) ms après la demande de fermeture"
    # The wait above ran in a subshell: reap the game here too.
    wait "$JEU_PID" 2>/dev/null || true
    JEU_PID=""
    echo "$ms"
}

# No crash and no sanitizer report on the game's stderr (a sanitizer build
# reports leaks on its way out).
sans_plantage() {
    ! grep -Eq 'Aborted|core dumped|Segmentation|Sanitizer|runtime error|terminate called' \
        "$TRAVAIL/erreurs.txt" || echouer "$1 : le jeu a planté : $(cat "$TRAVAIL/erreurs.txt")"
}

lignes_base() { sqlite3 "$(base)" "$1"; }

# A new name typed and validated; depuis_valide counts the milliseconds
# since.
lancer_manche() {
    nouveau_nom "$1"
    VALIDE=$(date +%s%N)
}
depuis_valide() { echo $((($(date +%s%N) - VALIDE) / 1000000)); }

# During the ticks, one miss away from the target, then one hit in it (a
# miss leaves the target where it is). The row recorded must say 1 and 1.
rater_puis_toucher() {
    local x y w h
    while (($(depuis_valide) < 3400)); do sleep 0.05; done
    while (($(depuis_valide) < 10000)); do
        capturer "$TRAVAIL/manche.png"
        read -r x y w h <<<"$(zone_couleur "$TRAVAIL/manche.png" "#d05e82")" || true
        if [[ -n "${w:-}" ]] && ((w >= 100 && w <= 104 && h >= 100 && h <= 104)); then
            cliquer $((x < 640 ? 1200 : 60)) $((y < 360 ? 600 : 60))
            cliquer $((x + w / 2)) $((y + h / 2))
            return 0
        fi
        sleep 0.05
    done
    echouer "aucune cible trouvée"
}

# Another program's exclusive transaction on the store, held until
# rendre_verrou ends it: it reads its statements from a pipe, so the test
# decides when the transaction ends.
prendre_verrou() {
    rm -f "$TRAVAIL/verrou.fifo"
    mkfifo "$TRAVAIL/verrou.fifo"
    sqlite3 "$(base)" <"$TRAVAIL/verrou.fifo" >"$TRAVAIL/verrou.txt" 2>&1 &
    PID_VERROU=$!
    exec 7>"$TRAVAIL/verrou.fifo"
    echo ".timeout 2000" >&7
    echo "BEGIN EXCLUSIVE;" >&7
    # Held once a plain reader is turned away.
    for _ in $(seq 100); do
        sqlite3 "$(base)" "SELECT count(*) FROM players" >/dev/null 2>&1 || return 0
        sleep 0.02
    done
    echouer "le verrou n'a pas été pris : $(cat "$TRAVAIL/verrou.txt")"
}
rendre_verrou() {
    echo "COMMIT;" >&7
    exec 7>&-
    wait "$PID_VERROU" || echouer "le programme qui verrouille a échoué : $(cat "$TRAVAIL/verrou.txt")"
    PID_VERROU=""
}
