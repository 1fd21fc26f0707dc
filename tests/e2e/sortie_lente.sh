#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Standard output on a pipe that nobody reads, then on a reader that takes
# 1 kB every 100 ms: a round of 150 presses, each printing the click log so
# far, takes its usual time, shows its results, is stored, and the close
# ends the game at once; the bytes of prints that could not be written are
# told in one line at exit.
source "$(dirname "$0")/commun.sh"
demarrer_x

# 150 presses at as many places of the play area, in one xdotool run.
presses() {
    local commandes=() x y
    for y in $(seq 60 60 600); do
        for x in $(seq 100 72 1108); do
            commandes+=(mousemove $((ORIGINE_X + x)) $((ORIGINE_Y + y)) click --delay 0 1 sleep 0.03)
        done
    done
    xdotool "${commandes[@]}"
}

jouer() {
    local cas=$1 nom=$2 debut fin ms total code=0
    nouveau_nom "$nom"
    debut=$(date +%s%N)
    sleep 3.6
    local t0=$(date +%s%N)
    presses &
    local PRESSES=$!
    # The round is over when its row is stored.
    while [[ -z "$(lignes_base "SELECT 1 FROM players WHERE Pseudo = '$nom'" 2>/dev/null)" ]]; do
        (($(date +%s%N) - debut < 40000000000)) || echouer "$cas : manche non enregistrée 40 s après « Valider »"
        sleep 0.05
    done
    fin=$(date +%s%N)
    wait "$PRESSES"
    echo "$cas : manche finie et enregistrée $(((fin - debut) / 1000000)) ms après « Valider »" \
        "(150 pressions envoyées en $((($(date +%s%N) - t0) / 1000000)) ms au plus)"
    # 3 s of countdown, 10 s of ticks, 1 s of "TEMPS ÉCOULÉ": 14 s, and
    # the time xdotool takes to type the name.
    (((fin - debut) / 1000000 < 15500)) || echouer "$cas : la manche a duré plus que d'habitude"
    total=$(lignes_base "SELECT \"CiblesTouchées\" + \"ClicsRatés\" FROM players WHERE Pseudo = '$nom'")
    [[ "$total" == 150 ]] || echouer "$cas : la base compte '$total' pressions au lieu de 150"
    capturer "$TRAVAIL/resultats.png"
    [[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] || echouer "$cas : pas d'écran de résultats"

    debut=$("$FERMER" "$FENETRE")
    wait "$JEU_PID" || code=$?
    fin=$(date +%s%N)
    JEU_PID=""
    ms=$(((fin - debut) / 1000000))
    echo "$cas : fin du processus $ms ms après la demande de fermeture, code $code"
    ((code == 0)) || echouer "$cas : code de sortie $code"
    ((ms < LIMITE_FERMETURE_MS)) || echouer "$cas : $ms ms pour s'arrêter"
}

# A pipe held open for writing and reading by this script, never read.
cp -a "$RUN/." "$TRAVAIL/"
mkfifo "$TRAVAIL/tube"
exec 7<>"$TRAVAIL/tube"
lancer_jeu bash -c 'exec "$0" >"$1"' "$BIN" "$TRAVAIL/tube"
jouer "jamais lue" jamais
perte=$(grep -c '^Zentiro : traces perdues : [0-9]* octets' "$TRAVAIL/erreurs.txt" || true)
[[ "$perte" == 1 ]] || echouer "jamais lue : pas de ligne des traces perdues sur la sortie d'erreur"
grep '^Zentiro : traces perdues' "$TRAVAIL/erreurs.txt"
exec 7>&-

# A reader of 1 kB every 100 ms.
rm -f "$TRAVAIL/tube" "$(base)"
cp -a "$RUN/." "$TRAVAIL/"
mkfifo "$TRAVAIL/tube"
(while dd bs=1024 count=1 status=none of=/dev/null; do sleep 0.1; done) <"$TRAVAIL/tube" >/dev/null 2>&1 &
LECTEUR=$!
# The reader goes too, whatever ends the script.
trap 'kill "$LECTEUR" 2>/dev/null || true; nettoyer' EXIT
lancer_jeu bash -c 'exec "$0" >"$1"' "$BIN" "$TRAVAIL/tube"
jouer "lecteur lent" lente
kill "$LECTEUR" 2>/dev/null || true
echo "sortie lente : ok"
