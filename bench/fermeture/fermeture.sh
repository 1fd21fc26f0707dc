#!/usr/bin/env bash
# Close request to process exit: the real game in a private X server, closed
# by its window manager's request in the middle of a round's pause (the
# countdown, then the ticks), five times each. Prints the times in ms.
# Usage: fermeture.sh ZENTIRO FERMER_FENETRE RUN_DIR
source "$(dirname "$0")/../../tests/e2e/commun.sh"
demarrer_x

mesurer() {
    local attente=$1
    demarrer_jeu
    nouveau_nom "banc"
    sleep "$attente"
    fermer_et_mesurer
}

for moment in "décompte:1.5" "tics:6"; do
    nom=${moment%%:*}
    mesures=()
    for _ in 1 2 3 4 5; do mesures+=("$(mesurer "${moment##*:}")"); done
    tri=$(printf '%s\n' "${mesures[@]}" | sort -n | tr '\n' ' ')
    echo "fermeture pendant $nom : ${tri}ms (médiane $(printf '%s\n' "${mesures[@]}" | sort -n | sed -n 3p) ms, cible < 100 ms)"
done
