#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A name of 50 MB in the local store (another program put it there): the
# leaderboard and the name list show it as they show its first thousand
# bytes, pixel for pixel, the window answers a close at once on each, and
# the game's memory stays within a few times the store's size.
source "$(dirname "$0")/commun.sh"
demarrer_x
cp -a "$RUN/." "$TRAVAIL/"
cp "$(base)" "$TRAVAIL/vide.db"
remplir() {
    cp "$TRAVAIL/vide.db" "$(base)"
    sqlite3 "$(base)" "INSERT INTO players VALUES (replace(hex(zeroblob($1)), '0', 'a'), 20, 0, 2.0, 40.0),
        ('zoé', 33, 10, 3.3, 98.46)"
}
ouvrir() {
    lancer_jeu "$BIN"
    [[ $1 == classement ]] && cliquer 150 314 || cliquer 150 200 # "Classement" or "Jouer"
    xdotool mousemove 5 715
}

# The screens with the name's first thousand bytes.
remplir 500
for ecran in classement selection; do
    ouvrir "$ecran"
    sleep 1
    import -window "$FENETRE" "$TRAVAIL/mille-$ecran.png"
    fermer_et_mesurer >/dev/null
done

# The same screens with the whole name, once drawn; then the close.
remplir 25000000
taille=$(($(stat -c %s "$(base)") / 1024))
for ecran in classement selection; do
    ouvrir "$ecran"
    debut=$(date +%s%N)
    while :; do
        import -window "$FENETRE" "$TRAVAIL/immense.png"
        n=$(compare -metric AE "$TRAVAIL/mille-$ecran.png" "$TRAVAIL/immense.png" null: 2>&1 || true)
        [[ "$n" == 0 ]] && break
        (($(date +%s%N) - debut < 20000000000)) ||
            echouer "$ecran : $n pixels diffèrent entre le nom de 50 Mo et ses mille premiers octets"
        sleep 0.1
    done
    montre=$((($(date +%s%N) - debut) / 1000000))
    pic=$(awk '/VmHWM/ {print $2}' "/proc/$JEU_PID/status")
    echo "$ecran : montré en $montre ms, fermé en $(fermer_et_mesurer) ms, pic de mémoire $((pic / 1024)) Mo pour un fichier de $((taille / 1024)) Mo"
    sans_plantage "$ecran"
    # A sanitizer's own memory is no measure of the game's.
    if [[ -z "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ]]; then
        ((pic < 8 * taille)) || echouer "$ecran : pic de mémoire $((pic / 1024)) Mo"
    fi
done
echo "nom immense : ok"
