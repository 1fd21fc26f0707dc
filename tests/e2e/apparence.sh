#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's look is its own: the title, the leaderboard and the selection
# screen are the same pixel for pixel whatever style the player's Qt
# environment asks for (QT_STYLE_OVERRIDE) and under a dark desktop theme
# passed through Qt's GTK platform theme.
source "$(dirname "$0")/commun.sh"
demarrer_x

# Enough players for both lists to scroll, so their scroll bars show.
cp -a "$RUN/." "$TRAVAIL/"
for i in $(seq 30); do
    echo "INSERT INTO players VALUES ('joueur$(printf '%s' "$i" | tr 0-9 a-j)', $i, 1, 0.$i, $i.5);"
done | sqlite3 "$(base)"

# The window once its screen is drawn and still: two looks 0.2 s apart that
# agree. A fixed wait was not always enough on a loaded machine under the
# sanitizers, where a screen may still be waiting for its store read.
photo_stable() {
    local fichier=$1 n
    sleep 0.3
    import -window "$FENETRE" "$fichier"
    for _ in $(seq 50); do
        sleep 0.2
        import -window "$FENETRE" "$fichier.encore.png"
        n=$(compare -metric AE "$fichier" "$fichier.encore.png" null: 2>&1 || true)
        if [[ "$n" == 0 ]]; then
            rm -f "$fichier.encore.png"
            return 0
        fi
        mv "$fichier.encore.png" "$fichier"
    done
    echouer "l'écran ne s'arrête pas de changer : $(basename "$fichier")"
}

# Saves the three screens of the game started with the settings given.
photographier() {
    local cas=$1
    shift
    lancer_jeu "$@" "$BIN"
    xdotool mousemove 5 715
    photo_stable "$TRAVAIL/$cas-titre.png"
    cliquer 150 314                 # "Classement"
    xdotool mousemove 5 715
    photo_stable "$TRAVAIL/$cas-classement.png"
    fermer_et_mesurer >/dev/null
    lancer_jeu "$@" "$BIN"
    cliquer 150 200                 # "Jouer"
    xdotool mousemove 5 715
    photo_stable "$TRAVAIL/$cas-selection.png"
    fermer_et_mesurer >/dev/null
}

photographier neutre
photographier windows QT_STYLE_OVERRIDE=Windows
photographier sombre QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark

differences=0
for cas in windows sombre; do
    for ecran in titre classement selection; do
        n=$(compare -metric AE "$TRAVAIL/neutre-$ecran.png" "$TRAVAIL/$cas-$ecran.png" null: 2>&1 || true)
        echo "$cas, $ecran : $n pixels différents"
        [[ "$n" == 0 ]] || differences=$((differences + 1))
    done
done
((differences == 0)) || echouer "$differences écrans changent d'apparence"
echo "apparence : ok"
