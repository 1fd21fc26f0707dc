#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Close request to process exit: the real game in a private X server, closed
# by its window manager's request on the title screen, in the middle of a
# round's pauses (the countdown, then the ticks) and on the results screen,
# FOIS times each (5 unless set). Prints the times in ms and each median
# against the target.
# Usage: fermeture.sh ZENTIRO FERMER_FENETRE RUN_DIR
source "$(dirname "$0")/../../tests/e2e/commun.sh"
demarrer_x
fois=${FOIS:-5}
cible_ms=50

mesurer() {
    local moment=$1 attente=$2
    demarrer_jeu
    [[ "$moment" == titre ]] || nouveau_nom "banc"
    sleep "$attente"
    fermer_et_mesurer
}

# Waits counted from "Valider": the countdown runs from 0 to 3 s, the ticks
# from 3 to 13 s, "TEMPS ÉCOULÉ" to 14 s, then the results screen is built.
for moment in "titre:1" "décompte:1.5" "tics:6" "résultats:16"; do
    nom=${moment%%:*}
    mesures=()
    for _ in $(seq "$fois"); do mesures+=("$(mesurer "$nom" "${moment##*:}")"); done
    tri=$(printf '%s\n' "${mesures[@]}" | sort -n)
    mediane=$(sed -n "$(((fois + 1) / 2))p" <<<"$tri")
    verdict=$([[ $mediane -lt $cible_ms ]] && echo tenue || echo "NON tenue")
    echo "fermeture sur $nom : $(tr '\n' ' ' <<<"$tri")ms (médiane $mediane ms, cible < $cible_ms ms : $verdict)"
done
