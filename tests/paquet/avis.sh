#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A start that ends early, as a desktop player and a terminal player meet it.
# On a private session bus with a stand-in notification daemon, and a
# private X server where a listener plays the desktop's launcher:
# - started from the desktop (standard error is no terminal), each way the
#   start can end early (no player folder, a copy that fails, a store that
#   cannot be opened, a leaderboard setting that is no file, no display
#   that opens) gives the stderr line, one notification carrying that
#   line and the advice, and the end of the X11 start-up feedback;
# - started in a terminal, the same failure gives the line and nothing else;
# - a start that opens the window ends the feedback and notifies nothing.
# Usage: avis.sh BUILD_DIR DEMARRAGE_X11_BINARY
set -euo pipefail
if [[ -z "${AVIS_BUS_PRIVE:-}" ]]; then
    exec env AVIS_BUS_PRIVE=1 dbus-run-session -- bash "$0" "$@"
fi
construit=$(readlink -f "$1")
ecouteur=$(readlink -f "$2")
ici=$(dirname "$(readlink -f "$0")")
T=$(mktemp -d)
PIDS=()
trap 'kill "${PIDS[@]}" 2>/dev/null || true; rm -rf "$T"' EXIT
echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

cmake --install "$construit" --prefix "$T/prefixe" >/dev/null
LANCEUR="$T/prefixe/games/zentiro"
DONNEES="$T/prefixe/share/games/zentiro"
export HOME="$T/maison"
mkdir "$HOME"
unset XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
# A desktop session has one; without it Qt says so on stderr.
export XDG_RUNTIME_DIR="$T/execution"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy

# Xvfb picks a free display number itself (tests run side by side) and
# writes it, with its newline, once it accepts connections.
: >"$T/numero_ecran"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$T/numero_ecran" >/dev/null 2>&1 &
PIDS+=($!)
n=""
for _ in $(seq 200); do read -r n <"$T/numero_ecran" && [[ -n "$n" ]] && break; n=""; sleep 0.05; done
[[ -n "$n" ]] || echouer "Xvfb n'a pas démarré"
export DISPLAY=":$n"

# attendre_pret FILE: the helper writing FILE has said it listens.
attendre_pret() {
    for _ in $(seq 200); do grep -q '^pret$' "$1" 2>/dev/null && return 0; sleep 0.05; done
    echouer "$1 : pas prêt"
}
"$ecouteur" >"$T/x11.txt" &
PIDS+=($!)
attendre_pret "$T/x11.txt"
/usr/bin/python3 "$ici/notifications.py" "$T/avis.jsonl" >"$T/daemon.txt" 2>&1 &
PIDS+=($!)
attendre_pret "$T/daemon.txt"
touch "$T/avis.jsonl"

avis() { wc -l <"$T/avis.jsonl"; }
# fin_demarrage ID: the desktop was told, within two seconds, that the start
# with that ID is over.
fin_demarrage() {
    for _ in $(seq 40); do grep -qxF "remove: ID=$1" "$T/x11.txt" && return 0; sleep 0.05; done
    return 1
}

# What each early end looks like: a player folder that cannot be made (a
# file bears its name), a copy that fails (a file size limit below the
# sound's, as a full disk would), a store that is not a database.
touch "$T/fichier"
mkdir -p "$T/abimee/zentiro"
cp -r "$DONNEES/." "$T/abimee/zentiro/"
echo "pas une base" >"$T/abimee/zentiro/ClassementDesJoueurs.db"
# A leaderboard setting that is a FIFO, and a display that cannot be
# opened (the session names a Wayland socket that is not there) come the
# same way. The fourth field is what the case adds to the environment.
mkdir -p "$T/reglage/zentiro" "$T/affichage/zentiro"
mkfifo "$T/reglage/zentiro/classement"
cp -r "$DONNEES/." "$T/affichage/zentiro/"
cas=(
    "dossier impossible à créer|$T/fichier|^Zentiro : dossier du joueur impossible à créer : $T/fichier/zentiro\$|"
    "copie interrompue|$T/plein|^Zentiro : copie impossible de .* dans $T/plein/zentiro\$|"
    "base illisible|$T/abimee|^Zentiro : ClassementDesJoueurs.db : file is not a database\$|"
    "réglage du classement en FIFO|$T/fifo|^Zentiro : réglage du classement illisible .*: $T/reglage/zentiro/classement\$|XDG_CONFIG_HOME=$T/reglage"
    "aucun affichage|$T/affichage|^Zentiro : aucun affichage n'a pu être ouvert : .*wl_display|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=zentiro-absent"
)
lancer() { bash -c 'ulimit -f 100; trap "" XFSZ; exec "$0"' "$LANCEUR"; }
numero=0
for c in "${cas[@]}"; do
    IFS='|' read -r nom xdg motif en_plus <<<"$c"
    numero=$((numero + 1))

    # From the desktop: stderr goes to a file, as to a session's log.
    avant=$(avis)
    statut=0
    XDG_DATA_HOME=$xdg DESKTOP_STARTUP_ID="zentiro-essai-${numero}_TIME1$numero" \
        timeout 20 env $en_plus bash -c "$(declare -f lancer); LANCEUR='$LANCEUR'; lancer" \
        >/dev/null 2>"$T/erreurs.txt" || statut=$?
    ((statut == 1)) || echouer "$nom : statut $statut ($(cat "$T/erreurs.txt"))"
    [[ $(wc -l <"$T/erreurs.txt") == 1 ]] || echouer "$nom : stderr : $(cat "$T/erreurs.txt")"
    ligne=$(cat "$T/erreurs.txt")
    grep -Eq "$motif" <<<"$ligne" || echouer "$nom : ligne inattendue : $ligne"
    (($(avis) == avant + 1)) || echouer "$nom : $(($(avis) - avant)) notifications au lieu d'une"
    tail -1 "$T/avis.jsonl" | /usr/bin/python3 -c '
import json, sys
a = json.loads(sys.stdin.read())
ligne = sys.argv[1]
corps = a["corps"].split("\n")
assert a["appli"] == "Zentiro", a
assert a["titre"] == "Zentiro n'\''a pas pu démarrer", a
assert corps[0] == ligne, (corps, ligne)
assert len(corps) == 2 and "relancez le jeu" in corps[1], corps
assert a["indices"].get("desktop-entry") == "zentiro", a
assert a["icone"] == "zentiro", a
' "$ligne" || echouer "$nom : notification $(tail -1 "$T/avis.jsonl")"
    fin_demarrage "zentiro-essai-${numero}_TIME1$numero" || echouer "$nom : le bureau attend toujours : $(cat "$T/x11.txt")"
    echo "$nom, depuis le bureau : « $ligne », notifiée, démarrage terminé"

    # From a terminal: the line, and nothing on the desktop.
    avant=$(avis)
    script -qec "env XDG_DATA_HOME='$xdg' $en_plus DESKTOP_STARTUP_ID=terminal-$numero bash -c 'ulimit -f 100; trap \"\" XFSZ; exec \"\$0\"' '$LANCEUR'" \
        /dev/null >"$T/terminal.txt" </dev/null || true
    grep -Eq "${motif%\$}" "$T/terminal.txt" || echouer "$nom, terminal : $(cat "$T/terminal.txt")"
    sleep 0.5
    (($(avis) == avant)) || echouer "$nom, terminal : notifié : $(tail -1 "$T/avis.jsonl")"
    ! grep -q "terminal-$numero" "$T/x11.txt" || echouer "$nom, terminal : $(cat "$T/x11.txt")"
    echo "$nom, dans un terminal : la ligne seule"
done

# A start that goes well, from the desktop: the window opens, the feedback
# ends, nothing is notified.
avant=$(avis)
DESKTOP_STARTUP_ID=zentiro-bien "$LANCEUR" >/dev/null 2>"$T/erreurs.txt" &
PIDS+=($!)
timeout 20 xdotool search --sync --onlyvisible --name '^Zentiro$' >/dev/null || echouer "pas de fenêtre"
fin_demarrage zentiro-bien || echouer "démarrage réussi : le bureau attend toujours : $(cat "$T/x11.txt")"
(($(avis) == avant)) || echouer "démarrage réussi : notifié : $(tail -1 "$T/avis.jsonl")"
echo "démarrage réussi : feedback terminé, rien de notifié"
echo "avis : ok"
