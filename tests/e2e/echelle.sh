#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A press on a drawn pixel of the target is judged the same way at every
# scale of a high-density screen (QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75 and 2):
# a screen pixel counts for the game's pixel that holds its centre. Pressed
# here: the outermost wholly drawn pixels of the four edges of the outline,
# and the pixels just beyond the right and bottom edges. The outline runs a
# game's pixel on each side of the target's edges, so the right and bottom
# ones hit; on the left and top, the outermost wholly drawn pixel lies
# outside the target unless the pixel before it is drawn over three
# quarters (at 1.25). Just beyond the right and bottom edges, a pixel the
# outline covers in part hits only if the outline covers most of it: at 1.5
# it covers half of it, and its centre lies exactly on the edge, outside.
ECRAN=2600x1500x24
source "$(dirname "$0")/commun.sh"
demarrer_x

echecs=0
# One round at one scale. A round whose ticks ran out before its presses
# were all sent (the screen captures between them are slow on a loaded
# machine) says nothing of the scale: it sets REPRISE, and that scale is
# played again in a new game.
une_echelle() {
    REPRISE=""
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
    valide=$(date +%s%N)
    # The first target comes up 3 s later.
    sleep 3.2

    touchees=0
    ratees=0
    # How much, in quarters, the outline covers a screen pixel that it does
    # not cover wholly, from the pixel's red level between white (none) and
    # the outline's colour (all of it); it only ever covers whole quarters.
    quarts() { echo $((((255 - $1) * 8 + 47) / 94)); }
    # Presses a pixel of the window and sets $premiere to the first line
    # the game printed for it, empty when it judged nothing within 2 s.
    presser() {
        local avant
        avant=$(wc -l <"$TRAVAIL/sortie.txt")
        envoi=$(date +%s%N)
        xdotool mousemove --sync $((ORIGINE_X + $1)) $((ORIGINE_Y + $2)) click 1
        for _ in $(seq 100); do
            (($(wc -l <"$TRAVAIL/sortie.txt") > avant)) && break
            sleep 0.02
        done
        premiere=$(tail -n +$((avant + 1)) "$TRAVAIL/sortie.txt" | head -1)
    }
    # The round's ticks end 13 s after "Valider" at the earliest; a press
    # sent a second before that may come after them.
    trop_tard() { (((envoi - valide) / 1000000 > 12000)); }
    largeur=$(ecran 1280)
    hauteur=$(ecran 720)
    # Wider than the name's label ("echelle" in Arial 20), and its top.
    sous_nom_x=$(ecran 200)
    sous_nom_y=$(ecran 685)
    # The picture, the target's place and the coverage of the pixels just
    # before its left and top edges and just after its right and bottom
    # ones; read again only once a hit has moved the target. Uncompressed
    # pictures and one reading for the four pixels: the six presses then fit
    # in the round on a busy machine too.
    lire_cible() {
        local essai bord_atteint
        for bord_atteint in 1 2 3 4 5; do
            for essai in 1 2 3; do
                capturer "$TRAVAIL/cible.miff"
                read -r x y w h <<<"$(zone_couleur "$TRAVAIL/cible.miff" "#d05e82")"
                [[ -z "${w:-}" ]] || break
            done
            [[ -n "${w:-}" ]] || echouer "$echelle : pas de cible"
            # A target drawn against the canvas's edge has its outline cut
            # there, and the pixel beyond it is off the window; one whose
            # bottom runs under the player's name (a label over the canvas
            # from 685 down, on the left) has pixels where a press goes to
            # the label. No press is judged there: such a target is hit in
            # its middle, which moves it.
            ((x <= 0 || y <= 0 || x + w >= largeur || y + h >= hauteur ||
                (x < sous_nom_x && y + h > sous_nom_y))) || break
            presser $((x + w / 2)) $((y + h / 2))
            if [[ $premiere != 100 ]] && trop_tard; then REPRISE=1; return 0; fi
            [[ $premiere == 100 ]] || echouer "$echelle : le milieu d'une cible au bord n'a pas touché ($premiere)"
            touchees=$((touchees + 1))
            sleep 0.1
        done
        [[ "${1:-}" != place ]] || return 0
        local X=$((ORIGINE_X + x)) Y=$((ORIGINE_Y + y)) mx=$((ORIGINE_X + x + w / 2)) my=$((ORIGINE_Y + y + h / 2))
        read -r avant_g avant_h apres_d apres_b <<<"$(convert "$TRAVAIL/cible.miff" -format \
            "%[fx:int(255*p{$((X - 1)),$my}.r+0.5)] %[fx:int(255*p{$mx,$((Y - 1))}.r+0.5)] %[fx:int(255*p{$((X + w)),$my}.r+0.5)] %[fx:int(255*p{$mx,$((Y + h))}.r+0.5)]" info:)"
    }
    quatre_echelle=$(echo "$echelle * 4 / 1" | bc)
    lire_cible
    [[ -z $REPRISE ]] || return 0
    # The presses that mostly miss come first: a miss leaves the target. A
    # hit just beyond the right (bottom) edge already shows that the
    # outermost drawn pixels there hit: that edge is not pressed again, and
    # the round keeps time for the presses left.
    bords=(gauche haut droite_dehors bas_dehors droite bas)
    deja=""
    for i in "${!bords[@]}"; do
        bord=${bords[i]}
        [[ " $deja " != *" $bord "* ]] || continue
        case $bord in
        gauche) px=$x; py=$((y + h / 2)); q=$(quarts "$avant_g") ;;
        haut) px=$((x + w / 2)); py=$y; q=$(quarts "$avant_h") ;;
        droite) px=$((x + w - 1)); py=$((y + h / 2)); attendu=touchée ;;
        bas) px=$((x + w / 2)); py=$((y + h - 1)); attendu=touchée ;;
        droite_dehors) px=$((x + w)); py=$((y + h / 2)); q=$(quarts "$apres_d") ;;
        bas_dehors) px=$((x + w / 2)); py=$((y + h)); q=$(quarts "$apres_b") ;;
        esac
        case $bord in
        # The target's edge lies a game's pixel inside the outline's outer
        # edge: the pixel's centre reaches it when q/4 + 1/2 >= the scale.
        gauche | haut) if ((q + 2 >= quatre_echelle)); then attendu=touchée; else attendu=ratée; fi ;;
        *_dehors) if ((q >= 3)); then attendu=touchée; else attendu=ratée; fi ;;
        esac
        # The game prints each judged press: "non" for a miss, the ticks
        # left for a hit.
        presser "$px" "$py"
        if [[ $premiere != non && $premiere != 100 ]] && trop_tard; then REPRISE=1; return 0; fi
        [[ -n "$premiere" ]] || echouer "$echelle : bord $bord : pression non jugée"
        case $premiere in
        non) verdict=ratée; ratees=$((ratees + 1)) ;;
        100) verdict=touchée; touchees=$((touchees + 1)) ;;
        *) echouer "$echelle : bord $bord : la manche était finie ($premiere)" ;;
        esac
        echo "échelle $echelle, bord $bord (pixel $px, $py de la cible $x $y $w×$h) : $verdict"
        [[ "$verdict" == "$attendu" ]] || { echo "  attendu : $attendu"; echecs=$((echecs + 1)); }
        [[ $verdict != touchée || $bord != *_dehors ]] || deja+=" ${bord%_dehors}"
        reste=0
        for suivant in "${bords[@]:i+1}"; do [[ " $deja " == *" $suivant "* ]] || reste=1; done
        # A hit moves the target.
        if [[ $verdict == touchée && $reste == 1 ]]; then
            sleep 0.1
            # Only the right and bottom edges come after a hit, as a rule:
            # the place is enough.
            case $bord in droite | bas) lire_cible place ;; *) lire_cible ;; esac
            [[ -z $REPRISE ]] || return 0
        fi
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
}
for echelle in 1 1.25 1.5 1.75 2; do
    for essai in 1 2 3; do
        une_echelle
        [[ -n $REPRISE ]] || break
        echo "échelle $echelle : la manche s'est finie avant ses pressions, rejouée"
        kill -9 "$JEU_PID" 2>/dev/null || true
        wait "$JEU_PID" 2>/dev/null || true
        JEU_PID=""
    done
    [[ -z $REPRISE ]] || echouer "$echelle : trois manches finies avant leurs pressions"
done
((echecs == 0)) || echouer "$echecs pressions jugées autrement qu'à l'échelle 1"
echo "échelle : ok"
