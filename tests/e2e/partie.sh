#!/usr/bin/env bash
# A whole game as a player meets it: title, "Jouer", a new name, a round in
# which every target found on screen is clicked and some presses miss, the
# results and their record in the store, the click path, back to the title
# and the leaderboard, then the close request.
source "$(dirname "$0")/commun.sh"
demarrer_x
demarrer_jeu

capturer "$TRAVAIL/titre.png"
[[ -n "$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" ]] || echouer "pas de titre rouge"

nouveau_nom "testeur"
lancement=$(date +%s%N)
ecoule() { echo $((($(date +%s%N) - lancement) / 1000000)); }

# The countdown lasts 3 s; time is up a little after 13 s. Presses stop
# well before, so that none of them can meet time-up.
while (($(ecoule) < 3300)); do sleep 0.05; done
touches=0
rates=0
n=0
precedente=""
while (($(ecoule) < 11500)); do
    capturer "$TRAVAIL/manche.png"
    read -r x y w h <<<"$(zone_couleur "$TRAVAIL/manche.png" "#d05e82")" || true
    # A target is 100 x 100 plus its outline; anything else is a frame
    # caught half drawn, or the old target still on screen.
    if [[ -n "${w:-}" ]] && ((w >= 100 && w <= 104 && h >= 100 && h <= 104)) &&
        [[ "$x $y" != "$precedente" ]]; then
        n=$((n + 1))
        if ((n % 3 == 0)); then
            # A miss: the opposite corner of the canvas from the target,
            # away from the name label at the bottom-left.
            mx=$((x < 640 ? 1200 : 60))
            my=$((y < 360 ? 600 : 60))
            cliquer "$mx" "$my"
            rates=$((rates + 1))
        else
            cliquer $((x + w / 2)) $((y + h / 2))
            touches=$((touches + 1))
            precedente="$x $y"
        fi
    fi
    sleep 0.05
done
echo "cliqués : $touches touchés, $rates ratés"
((touches >= 3)) || echouer "trop peu de cibles trouvées ($touches)"

while (($(ecoule) < 16000)); do sleep 0.1; done
capturer "$TRAVAIL/resultats.png"
[[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] || echouer "pas d'écran de résultats"

ligne=$(lignes_base "SELECT \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, Score FROM players WHERE Pseudo = 'testeur'")
[[ -n "$ligne" ]] || echouer "la manche n'est pas enregistrée"
IFS='|' read -r bh bm bhps bscore <<<"$ligne"
[[ "$bh" == "$touches" && "$bm" == "$rates" ]] ||
    echouer "la base dit $bh touchés et $bm ratés au lieu de $touches et $rates"
attendu=$(awk -v h="$touches" -v m="$rates" 'BEGIN { printf "%.2f", (h - sqrt(m)) * (h / 10) }')
awk -v a="$attendu" -v b="$bscore" -v c="$bhps" -v h="$touches" \
    'BEGIN { exit !((a - b) < 0.001 && (b - a) < 0.001 && (c - h / 10) < 1e-9 && (h / 10 - c) < 1e-9) }' ||
    echouer "score $bscore / $bhps au lieu de $attendu / $((touches))÷10"

cliquer 120 590                 # "Détails"
sleep 0.7
capturer "$TRAVAIL/details.png"
[[ -n "$(zone_couleur "$TRAVAIL/details.png" "#0008ff")" ]] || echouer "pas de disque bleu"
[[ -n "$(zone_couleur "$TRAVAIL/details.png" "#ff0000")" ]] || echouer "pas de disque rouge"
cliquer 1185 668                # "Retour"
sleep 0.5
capturer "$TRAVAIL/retour.png"
[[ -n "$(zone_couleur "$TRAVAIL/retour.png" "#09a509")" ]] || echouer "« Retour » n'a pas ramené les résultats"

avant=$(grep -c "testeur" "$TRAVAIL/sortie.txt" || true)
cliquer 1010 590                # "Menu"
sleep 1
capturer "$TRAVAIL/menu.png"
[[ -n "$(zone_couleur "$TRAVAIL/menu.png" "#ff0000")" ]] || echouer "pas de retour au titre"
apres=$(grep -c "testeur" "$TRAVAIL/sortie.txt" || true)
((apres > avant)) || echouer "le nouveau classement ne contient pas testeur"
cliquer 150 314                 # "Classement"
sleep 0.5
capturer "$TRAVAIL/classement.png"

ms=$(fermer_et_mesurer)
echo "fermeture en $ms ms"
((ms < LIMITE_FERMETURE_MS)) || echouer "fermeture trop lente"
echo "partie : ok"
