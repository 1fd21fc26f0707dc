#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game as a player meets it: title and leaderboard, "Jouer", a new
# name, a round in which every target found on screen is clicked and some
# presses miss, the results and their record in the store, the click path,
# back to the title and the leaderboard, which now lists the round, then the
# close request.
source "$(dirname "$0")/commun.sh"
demarrer_x

# Two players already stored, whose names differ in width on screen: "i" is
# first of the leaderboard and "iiiiii" last, whatever score the round makes.
cp -a "$RUN/." "$TRAVAIL/"
sqlite3 "$(base)" "INSERT INTO players(Pseudo, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, Score)
    VALUES ('i', 50, 0, 5.0, 1000.0), ('iiiiii', 1, 9, 0.1, -5.0)"
lancer_jeu "$BIN"

# The lines of text in a rectangle of a picture, from the top, one per line
# as "top bottom width" (in pixels of the picture; parts of one line less
# than 10 pixels apart, like the dot of an i, are one line).
lignes_de_texte() {
    local x=$2 y=$3 w=$4 h=$5
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -threshold 50% txt:- |
        awk -F'[,: ]+' -v y0="$y" -v h="$h" '
            NR > 1 && /gray\(0\)/ {
                if (!($2 in mn) || $1 < mn[$2]) mn[$2] = $1
                if (!($2 in mx) || $1 > mx[$2]) mx[$2] = $1
            }
            END {
                debut = -1
                for (y = 0; y <= h; y++) {
                    if (y in mn) {
                        if (debut < 0) { debut = y; a = mn[y]; b = mx[y] }
                        if (mn[y] < a) a = mn[y]
                        if (mx[y] > b) b = mx[y]
                        fin = y
                    } else if (debut >= 0 && y - fin >= 10) {
                        print debut + y0, fin + y0, b - a + 1
                        debut = -1
                    }
                }
                if (debut >= 0) print debut + y0, fin + y0, b - a + 1
            }'
}

# The names the leaderboard shows, from its "Pseudo" column, as their kinds:
# "i" (one narrow letter), "iiiiii", or "long" (the round's "testeur").
noms_du_classement() {
    local sortes=() largeur
    # The table stands at (40, 20), 1200 x 500; Pseudo is its second column
    # of 200 pixels. The first line of text is the heading.
    while read -r _ _ largeur; do
        if ((largeur < 15)); then sortes+=(i)
        elif ((largeur < 55)); then sortes+=(iiiiii)
        else sortes+=(long); fi
    done < <(lignes_de_texte "$1" $((ORIGINE_X + 241)) $((ORIGINE_Y + 21)) 198 498 | tail -n +2)
    echo "${sortes[*]}"
}

capturer "$TRAVAIL/titre.png"
[[ -n "$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" ]] || echouer "pas de titre rouge"
cliquer 150 314                 # "Classement"
sleep 0.5
capturer "$TRAVAIL/classement_avant.png"
noms=$(noms_du_classement "$TRAVAIL/classement_avant.png")
[[ "$noms" == "i iiiiii" ]] || echouer "classement au départ : « $noms » au lieu de « i iiiiii »"
cliquer 120 610                 # "Retour"
sleep 0.5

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
# The round's player between the two stored ones, by score.
noms=$(noms_du_classement "$TRAVAIL/classement.png")
[[ "$noms" == "i long iiiiii" ]] ||
    echouer "classement après la manche : « $noms » au lieu de « i long iiiiii »"

ms=$(fermer_et_mesurer)
echo "fermeture en $ms ms"
((ms < LIMITE_FERMETURE_MS)) || echouer "fermeture trop lente"
echo "partie : ok"
