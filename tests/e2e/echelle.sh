#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A press on a drawn pixel of the target is judged the same way at every
# scale of a high-density screen (QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75 and 2):
# the outermost wholly drawn pixels of the right and bottom edges of the
# outline hit, those of the left and top edges, drawn one pixel outside the
# target's corners, miss. Just beyond the right and bottom edges, a screen
# pixel the outline covers in part is a hit only if the outline covers most
# of it: at scale 1.5 it covers half of it, and its centre lies exactly on
# the target's edge, which is outside.
ECRAN=2600x1500x24
source "$(dirname "$0")/commun.sh"
demarrer_x

echecs=0
for echelle in 1 1.25 1.5 1.75 2; do
    rm -rf "${TRAVAIL:?}"/*
    cp -a "$RUN/." "$TRAVAIL/"
    lancer_jeu QT_SCALE_FACTOR=$echelle "$BIN"
    # A place given in the game's own pixels, on the screen.
    ecran() { echo "$1 * $echelle / 1" | bc; }
    cliquer_logique() {
        xdotool mousemove --sync $((ORIGINE_X + $(ecran "$1"))) $((ORIGINE_Y + $(ecran "$2"))) click 1
    }
    cliquer_logique 150 200         # "Jouer"
    sleep 0.5
    cliquer_logique 235 370         # the name entry
    taper "echelle"
    cliquer_logique 215 488         # "Valider"
    sleep 3.8

    touchees=0
    ratees=0
    capturer "$TRAVAIL/cible.png"
    for bord in gauche droite haut bas droite_dehors bas_dehors; do
        read -r x y w h <<<"$(zone_couleur "$TRAVAIL/cible.png" "#d05e82")"
        [[ -n "${w:-}" ]] || echouer "$echelle : pas de cible"
        case $bord in
        gauche) px=$x; py=$((y + h / 2)); attendu=ratée ;;
        droite) px=$((x + w - 1)); py=$((y + h / 2)); attendu=touchée ;;
        haut) px=$((x + w / 2)); py=$y; attendu=ratée ;;
        bas) px=$((x + w / 2)); py=$((y + h - 1)); attendu=touchée ;;
        droite_dehors) px=$((x + w)); py=$((y + h / 2)) ;;
        bas_dehors) px=$((x + w / 2)); py=$((y + h)) ;;
        esac
        if [[ $bord == *_dehors ]]; then
            # How much of the pixel the outline covers, from its red level
            # between white (none) and the outline's colour (all of it);
            # the outline only ever covers a quarter of a pixel at a time.
            rouge=$(convert "$TRAVAIL/cible.png" -format "%[fx:int(255*p{$px,$py}.r+0.5)]" info:)
            if (((255 - rouge) * 8 > (255 - 0xd0) * 5)); then attendu=touchée; else attendu=ratée; fi
        fi
        # The game prints each judged press: "non" for a miss, the ticks
        # left for a hit.
        avant=$(wc -l <"$TRAVAIL/sortie.txt")
        xdotool mousemove --sync $((ORIGINE_X + px)) $((ORIGINE_Y + py)) click 1
        for _ in $(seq 100); do
            (($(wc -l <"$TRAVAIL/sortie.txt") > avant)) && break
            sleep 0.02
        done
        premiere=$(tail -n +$((avant + 1)) "$TRAVAIL/sortie.txt" | head -1)
        [[ -n "$premiere" ]] || echouer "$echelle : bord $bord : pression non jugée"
        if [[ "$premiere" == non ]]; then
            verdict=ratée
            ratees=$((ratees + 1))
        else
            verdict=touchée
            touchees=$((touchees + 1))
            # A hit moves the target.
            sleep 0.1
            capturer "$TRAVAIL/cible.png"
        fi
        echo "échelle $echelle, bord $bord (pixel $px, $py de la cible $x $y $w×$h) : $verdict"
        [[ "$verdict" == "$attendu" ]] || { echo "  attendu : $attendu"; echecs=$((echecs + 1)); }
    done
    # The store says the same once the round is over.
    for _ in $(seq 300); do
        # The game may hold the file while it writes: asked again.
        ligne=$(lignes_base "SELECT \"CiblesTouchées\" || ' ' || \"ClicsRatés\" FROM players WHERE Pseudo = 'echelle'" 2>/dev/null || true)
        [[ -n "$ligne" ]] && break
        sleep 0.05
    done
    [[ "$ligne" == "$touchees $ratees" ]] || echouer "$echelle : la base dit '$ligne' au lieu de '$touchees $ratees'"
    fermer_et_mesurer >/dev/null
done
((echecs == 0)) || echouer "$echecs pressions jugées autrement qu'à l'échelle 1"
echo "échelle : ok"
