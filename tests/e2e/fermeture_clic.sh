#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A left click that arrives together with the close request (Alt+F4 or the
# task bar at the moment of a click): on the title, on the selection screen,
# during the ticks and on the results, the game always ends, with status 0,
# in its usual close time, and never reacts to the click: no screen prints
# what it prints when it reacts.
source "$(dirname "$0")/commun.sh"
demarrer_x

echecs=0
essais=0

# Sends the close request and a click at (x, y) of the window in one flush,
# then checks how the process ended.
fermer_en_cliquant() {
    local moment=$1 x=$2 y=$3 debut fin ms code avant
    # Every screen prints when it reacts to a press (a judged press, the
    # title's ranking, a list of names): what was printed so far is the
    # measure of a reaction.
    sleep 0.3
    avant=$(wc -l <"$TRAVAIL/sortie.txt")
    debut=$("$FERMER" "$FENETRE" $((ORIGINE_X + x)) $((ORIGINE_Y + y)))
    while vivant; do
        fin=$(date +%s%N)
        if (((fin - debut) / 1000000 > LIMITE_FERMETURE_MS * 3)); then break; fi
        sleep 0.002
    done
    fin=$(date +%s%N)
    ms=$(((fin - debut) / 1000000))
    essais=$((essais + 1))
    if vivant; then
        echo "$moment : le jeu tourne encore $ms ms après la demande de fermeture"
        kill -9 "$JEU_PID"
        wait "$JEU_PID" 2>/dev/null || true
        echecs=$((echecs + 1))
    else
        code=0
        wait "$JEU_PID" || code=$?
        if ((code != 0)); then
            echo "$moment : code de sortie $code"
            tail -3 "$TRAVAIL/erreurs.txt"
            echecs=$((echecs + 1))
        elif ((ms >= LIMITE_FERMETURE_MS)); then
            echo "$moment : $ms ms pour s'arrêter"
            echecs=$((echecs + 1))
        elif (($(wc -l <"$TRAVAIL/sortie.txt") != avant)); then
            echo "$moment : le jeu a réagi au clic après la demande de fermeture"
            tail -n +$((avant + 1)) "$TRAVAIL/sortie.txt" | cut -c 1-100
            echecs=$((echecs + 1))
        fi
    fi
    JEU_PID=""
}

# Title: a click on "Jouer".
for _ in $(seq 8); do
    demarrer_jeu
    fermer_en_cliquant titre 150 200
done

# Selection screen: a click on "Retour", which would build a new title.
for _ in $(seq 5); do
    demarrer_jeu
    cliquer 150 200
    sleep 0.5
    fermer_en_cliquant sélection 100 600
done

# Ticks: a click on the target, which would move it.
for i in $(seq 5); do
    demarrer_jeu
    nouveau_nom "tics$(printf '%s' "$i" | tr 0-9 a-j)"
    # The first target shows once the 3 s of countdown are over.
    cx=""
    for _ in $(seq 50); do
        sleep 0.2
        capturer "$TRAVAIL/tics.png"
        read -r cx cy cw ch <<<"$(zone_couleur "$TRAVAIL/tics.png" "#d05e82")"
        [[ -n "${cx:-}" ]] && break
    done
    [[ -n "${cx:-}" ]] || echouer "tics : pas de cible à l'écran"
    fermer_en_cliquant tics $((cx + cw / 2)) $((cy + ch / 2))
done

# Results: a click on "Menu", then on "Rejouer", which would start again.
for bouton in "1000 580" "550 580" "1000 580"; do
    demarrer_jeu
    nouveau_nom resultats
    # The row is stored just after the results are shown.
    for _ in $(seq 300); do
        [[ -n "$(lignes_base "SELECT 1 FROM players WHERE Pseudo = 'resultats'" 2>/dev/null)" ]] && break
        sleep 0.1
    done
    capturer "$TRAVAIL/resultats.png"
    [[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] ||
        echouer "résultats : l'écran de résultats n'est pas là"
    # shellcheck disable=SC2086
    fermer_en_cliquant résultats $bouton
done

echo "fermeture avec clic : $((essais - echecs)) sur $essais essais finis proprement"
((echecs == 0)) || echouer "$echecs essais sur $essais mal finis"
echo "fermeture_clic : ok"
