#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The close while the game waits for the store: another program holds the
# file in an exclusive transaction, and the game is closed while it reads
# the ranking (back to the title from the name screen), the name list
# ("Jouer"), the names to check a new one against ("Valider"), the picked
# player's score (a name picked in the list), and while its round's record
# step waits. Each time the game was still waiting when the close came (its
# failed step is reported only after it), and it ends within the close's
# limit rather than at the end of the store's 5 s allowance. Then the
# ranking once more on a shared leaderboard whose server stops answering
# (its backend stopped). All of it under X11, closed as a window manager
# does, then on weston, the game on its Wayland socket with no X11 at all,
# closed by a click on its window's close button; and once more on X11 with
# a window manager, closed by Alt+F4. No X extension takes part in the game.
source "$(dirname "$0")/commun.sh"
WESTON_PID=""
BACKEND=""
PG_DOSSIER=""
finir() {
    [[ -n "$BACKEND" ]] && kill -CONT "$BACKEND" 2>/dev/null
    [[ -n "$PG_DOSSIER" ]] && bash "$SERVEUR_PG" detruire "$PG_DOSSIER"
    [[ -z "$WESTON_PID" ]] || kill "$WESTON_PID" 2>/dev/null || true
    [[ -z "${XDG_RUNTIME_DIR:-}" || "$XDG_RUNTIME_DIR" != /tmp/* ]] || rm -rf "$XDG_RUNTIME_DIR"
    nettoyer
}
trap finir EXIT
# Room for weston's window, with the game's and its decoration inside.
ECRAN=1400x800x24 demarrer_x

SERVEUR_PG="$(dirname "$0")/../commun/serveur_pg.sh"

verrouille='ClassementDesJoueurs\.db : database is locked'

# How the store is held, and given back, for the cases that follow, and
# how the game is started (environment settings, then the program).
PRENDRE=prendre_verrou
RENDRE=rendre_verrou
LANCER=("$BIN")
# How a started game is found on the screen; the X11 one by default.
DEMARRER=lancer_jeu

# $1 names the case, $2 the action that starts the read, $3 the line its
# failure gives. The game starts on a store that holds one name.
essayer() {
    local cas=$1 action=$2 ligne=$3 ms
    cp -a "$RUN/." "$TRAVAIL/"
    lignes_base "INSERT INTO players VALUES ('bob', 3, 1, 0.3, 0.9)"
    "$DEMARRER" "${LANCER[@]}"
    "$action"
    # Well inside the 5 s the read may wait.
    sleep 0.7
    vivant || echouer "$cas : le jeu s'est arrêté tout seul"
    ! grep -Eq "$ligne" "$TRAVAIL/erreurs.txt" ||
        echouer "$cas : la lecture n'attendait plus quand la fermeture est venue"
    ms=$(fermer_et_mesurer)
    "$RENDRE"
    echo "$cas : fin du processus $ms ms après la demande de fermeture"
    grep -Eq "^Zentiro : $ligne\$" "$TRAVAIL/erreurs.txt" ||
        echouer "$cas : aucune lecture n'attendait le classement : $(cat "$TRAVAIL/erreurs.txt")"
    sans_plantage "$cas"
    ((ms < LIMITE_FERMETURE_MS)) || echouer "$cas : $ms ms pour s'arrêter"
    find "$TRAVAIL" -mindepth 1 -delete
}

classement() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    "$PRENDRE"
    cliquer 120 610                 # "Retour": the title reads the ranking
}
liste() {
    "$PRENDRE"
    cliquer 150 200                 # "Jouer": the name list
}
verification() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    cliquer 235 370                 # the name entry
    taper "alice"
    "$PRENDRE"
    cliquer 215 488                 # "Valider": the names it is checked against
}
score() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    "$PRENDRE"
    cliquer 850 183                 # "bob", the list's first row: his score
}
record() {
    nouveau_nom "alice"
    # The name checked, the round under way: held from here on.
    sleep 1
    "$PRENDRE"
    # 3 s of countdown, 10 s of ticks, 1 s of "TEMPS ÉCOULÉ": the record
    # step is waiting once the results are drawn.
    sleep 13.5
}

# --- A shared leaderboard whose server stops answering: the game's backend
# is stopped, the socket stays open and silent.
read -r PG_DOSSIER PG_PORT < <(bash "$SERVEUR_PG" creer $$)
arreter_serveur() {
    BACKEND=$(psql -X -qAt -h "$PG_DOSSIER" -p "$PG_PORT" -U postgres -d zentiro -c \
        "SELECT pid FROM pg_stat_activity WHERE datname = 'zentiro' AND pid <> pg_backend_pid()
         AND backend_type = 'client backend'")
    [[ "$BACKEND" =~ ^[0-9]+$ ]] || echouer "serveur : connexion du jeu introuvable ($BACKEND)"
    kill -STOP "$BACKEND"
}
relancer_serveur() {
    kill -CONT "$BACKEND"
    BACKEND=""
}

# Every wait, on the file then on the server; $1 names the desktop and $2
# is what starts the game (environment settings) before the program.
toutes_les_attentes() {
    local bureau=$1
    shift
    LANCER=("$@" "$BIN")
    essayer "$bureau, classement" classement "classement illisible \($verrouille\)"
    essayer "$bureau, liste des noms" liste "$verrouille"
    essayer "$bureau, vérification du nom" verification "$verrouille"
    essayer "$bureau, score du joueur" score "$verrouille"
    essayer "$bureau, étape record" record "score non enregistré : $verrouille"
    PRENDRE=arreter_serveur
    RENDRE=relancer_serveur
    LANCER=("$@" ZENTIRO_CLASSEMENT="postgresql://postgres@127.0.0.1:$PG_PORT/zentiro" "$BIN")
    essayer "$bureau, classement, serveur muet" classement \
        "classement illisible \(.*jeu fermé pendant l'attente du serveur\)"
    PRENDRE=prendre_verrou
    RENDRE=rendre_verrou
    LANCER=("$BIN")
}

toutes_les_attentes X11

# --- Weston, a Wayland compositor nested in the test's Xvfb, with a
# desktop's shell: the game's window wears the decoration Qt draws for it,
# close button included, and the close it sends is the one a player's click
# on it makes. Its red title tells where the window landed; how far the
# title lies from the window's corner is read under X11 first.
cp -a "$RUN/." "$TRAVAIL/"
lancer_jeu "$BIN"
capturer "$TRAVAIL/ecran.png"
read -r TITRE_X TITRE_Y _ <<<"$(zone_couleur "$TRAVAIL/ecran.png" "#ff0000")"
[[ -n "$TITRE_Y" ]] || echouer "pas de titre rouge sous X11"
fermer_et_mesurer >/dev/null
find "$TRAVAIL" -mindepth 1 -delete

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
printf '[shell]\npanel-position=none\nbackground-color=0xff404040\n' >"$XDG_RUNTIME_DIR/weston.ini"
weston --backend=x11-backend.so --use-pixman --width=1400 --height=800 --shell=desktop-shell.so \
    --socket=zentiro-attentes --idle-time=0 --config="$XDG_RUNTIME_DIR/weston.ini" \
    --log="$XDG_RUNTIME_DIR/weston.txt" &
WESTON_PID=$!
for _ in $(seq 200); do [[ -S "$XDG_RUNTIME_DIR/zentiro-attentes" ]] && break; sleep 0.05; done
[[ -S "$XDG_RUNTIME_DIR/zentiro-attentes" ]] ||
    echouer "weston n'a pas démarré : $(tail -5 "$XDG_RUNTIME_DIR/weston.txt")"
timeout 10 xdotool search --sync --class '^Weston Compositor$' >/dev/null || echouer "pas de fenêtre de weston"

# Started without DISPLAY; found once its title is drawn.
lancer_wayland() {
    local x y
    (cd "$TRAVAIL" && exec env -u DISPLAY WAYLAND_DISPLAY=zentiro-attentes XDG_SESSION_TYPE=wayland \
        SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS="unix:path=$TRAVAIL/aucun-bus" "$@" \
        >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") &
    JEU_PID=$!
    ORIGINE_X=0
    ORIGINE_Y=0
    for _ in $(seq 100); do
        vivant || echouer "le jeu s'est arrêté sous Wayland : $(cat "$TRAVAIL/erreurs.txt")"
        capturer "$TRAVAIL/ecran.png"
        read -r x y _ <<<"$(zone_couleur "$TRAVAIL/ecran.png" "#ff0000")"
        [[ -n "${y:-}" ]] && break
        sleep 0.1
    done
    [[ -n "${y:-}" ]] || echouer "le titre n'est pas apparu sous Wayland"
    ORIGINE_X=$((x - TITRE_X))
    ORIGINE_Y=$((y - TITRE_Y))
    grep -q libqwayland "/proc/$JEU_PID/maps" || echouer "le jeu n'a pas chargé le greffon Wayland de Qt"
    sleep 0.5
}
# The close button at the right of the title bar Qt draws above the window.
fermer_et_attendre() {
    local debut
    xdotool mousemove --sync $((ORIGINE_X + 1266)) $((ORIGINE_Y - 15))
    debut=$(date +%s%N)
    xdotool click 1
    attendre_fin "$debut" "$1"
}
DEMARRER=lancer_wayland
# For reference, the same close on the idle title screen: what the click
# costs from xdotool through weston to the game, with no wait at all.
cp -a "$RUN/." "$TRAVAIL/"
lancer_wayland "$BIN"
echo "Wayland, écran titre sans attente : fin du processus $(fermer_et_mesurer) ms après le clic"
find "$TRAVAIL" -mindepth 1 -delete
toutes_les_attentes Wayland
kill "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null || true
WESTON_PID=""
DEMARRER=lancer_jeu

# The window manager's own close: Alt+F4 to openbox, which sends the request.
demarrer_wm
fermer_et_attendre() {
    local debut
    debut=$(date +%s%N)
    xdotool key alt+F4
    attendre_fin "$debut" "$1"
}
essayer "X11, classement, Alt+F4 au gestionnaire de fenêtres" classement "classement illisible \($verrouille\)"
echo "attentes : ok"
