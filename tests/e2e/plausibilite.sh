#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The verdict on rounds played by the real game: a scripted player that reads
# the screen and presses each target with real input events plays N rounds
# in a row ("Rejouer" between them), then the history file says how many
# were flagged. A person-like player (180 to 320 ms a target) is never
# flagged; one that presses each target as soon as it sees it always is.
# Usage: plausibilite.sh ZENTIRO FERMER_FENETRE RUN_DIR JOUEUR_PY MODE N
source "$(dirname "$0")/commun.sh"
JOUEUR=$4
MODE=$5
N=$6
demarrer_x

cp -a "$RUN/." "$TRAVAIL/"
rm -f "$TRAVAIL/HistoriqueDesParties.db"
historique() { sqlite3 "$TRAVAIL/HistoriqueDesParties.db" "$1"; }

lancer_jeu "$BIN"
lancer_manche "joueur"
for manche in $(seq "$N"); do
    ((manche == 1)) || { cliquer 640 590; VALIDE=$(date +%s%N); }   # "Rejouer"
    # The ticks run from about 3.4 s to 13.4 s after the start; the player
    # stops short of the end so that no press lands on the results.
    while (($(depuis_valide) < 3400)); do sleep 0.02; done
    appuis=$(python3 "$JOUEUR" "$MODE" "$ORIGINE_X" "$ORIGINE_Y" $((12900 - $(depuis_valide))))
    # Enough presses for every rule of the verdict to apply (the regularity
    # of the hits needs 11); a loaded machine slows the player's looks, so
    # not the 30 or so of an idle one.
    ((appuis >= 12)) || echouer "manche $manche : $appuis appuis seulement"
    while (($(depuis_valide) < 15500)); do sleep 0.1; done
    capturer "$TRAVAIL/resultats.png"
    [[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] ||
        echouer "manche $manche : pas d'écran de résultats"
done
ms=$(fermer_et_mesurer)
sans_plantage "plausibilité"

[[ "$(historique "SELECT count(*) FROM parties JOIN verdicts USING (Numero)")" == "$N" ]] ||
    echouer "$(historique "SELECT count(*) FROM parties") manches, $(historique "SELECT count(*) FROM verdicts") verdicts pour $N manches"
# Each round with the figures a reader checks: hits, the median time to a
# hit read from the timing, and the verdict.
historique "SELECT p.Numero, p.\"CiblesTouchées\", p.\"ClicsRatés\", v.Plausible, v.Raison
              FROM parties p JOIN verdicts v USING (Numero) ORDER BY p.Numero" | sed 's/^/  /'
signalees=$(historique "SELECT count(*) FROM verdicts WHERE NOT Plausible")
case "$MODE" in
humain) [[ $signalees == 0 ]] || echouer "$signalees manche(s) d'un joueur humain signalée(s)" ;;
*) [[ $signalees == "$N" ]] || echouer "$((N - signalees)) manche(s) du script non signalée(s)" ;;
esac
# The times to each hit, for the note: fastest, median and slowest over all
# the rounds.
historique "SELECT Chronologie FROM parties" | awk '
    $1 == "c" { apparue = $2 } $1 == "t" { print $2 - apparue }' | sort -n |
    awk '{ v[NR] = $1 } END { printf "  temps par cible : min %d ms, médiane %d ms, max %d ms (%d touchés)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
echo "plausibilité ($MODE) : $signalees manche(s) signalée(s) sur $N"
