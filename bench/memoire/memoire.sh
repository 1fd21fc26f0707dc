#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory over an evening of rounds: the real game in a private X server,
# played from outside with real input events. Each round finds its targets
# on screen and presses them (every third press misses), then waits for the
# results screen to be whole and reads the process's resident size.
#
# Usage: memoire.sh ZENTIRO FERMER_FENETRE RUN_DIR [SEQUENCE...]
#   rejouer  rounds chained with "Rejouer"
#   menu     rounds chained with "Menu", "Jouer", the name picked, "Oui"
#   retour   "Jouer" then "Retour" on the selection screen, no round
# MANCHES (10) rounds, or TRAJETS (30) trips for retour. Prints one line per
# results screen (or per trip) and the growth from the first to the last.
# SONDE=path/to/libsonde_memoire.so: see sonder() below.
source "$(dirname "$0")/../../tests/e2e/commun.sh"
shift 3
sequences=("$@")
((${#sequences[@]})) || sequences=(rejouer menu)
MANCHES=${MANCHES:-10}

# Resident size and its anonymous part (the heaps), in kB.
memoire() {
    awk '/^VmRSS/ { r = $2 } /^RssAnon/ { a = $2 } END { print r, a }' "/proc/$JEU_PID/status"
}

# With SONDE set to the probe library (bench/memoire, sonde_memoire), the
# game runs with it preloaded and each measure also prints what it reads
# inside: pixmap cache, heap in use, arenas, live widgets, canvas items.
# SONDE_ORDRE=vider empties the pixmap cache before each of these measures,
# to see what grows besides it; SONDE_ORDRE=besoin tells instead what the
# cache holds and what the screen on show puts back in it once repainted.
sonder() {
    [[ -n ${SONDE:-} ]] || return 0
    local n
    n=$(wc -l <"$TRAVAIL/sonde.txt")
    echo "${1:-mesure}" >"$TRAVAIL/sonde.fifo"
    for _ in $(seq 50); do
        (($(wc -l <"$TRAVAIL/sonde.txt") > n)) && break
        sleep 0.1
    done
    echo "   $(tail -1 "$TRAVAIL/sonde.txt")"
}

lancer() {
    cp -a "$RUN/." "$TRAVAIL/"
    if [[ -n ${SONDE:-} ]]; then
        rm -f "$TRAVAIL/sonde.fifo"
        mkfifo "$TRAVAIL/sonde.fifo"
        : >"$TRAVAIL/sonde.txt"
        lancer_jeu LD_PRELOAD="$(readlink -f "$SONDE")" ZENTIRO_SONDE="$TRAVAIL/sonde.fifo" \
            ZENTIRO_SONDE_SORTIE="$TRAVAIL/sonde.txt" "$BIN"
    else
        lancer_jeu "$BIN"
    fi
}

# Plays the round just launched: targets pressed until well before time-up,
# then waits for the results screen and for its set-up to end.
jouer_manche() {
    local debut=$(date +%s%N) precedente="" n=0 x y w h
    ecoule() { echo $((($(date +%s%N) - debut) / 1000000)); }
    while (($(ecoule) < 3300)); do sleep 0.05; done
    while (($(ecoule) < 11500)); do
        capturer "$TRAVAIL/manche.png"
        read -r x y w h <<<"$(zone_couleur "$TRAVAIL/manche.png" "#d05e82")" || true
        if [[ -n "${w:-}" ]] && ((w >= 100 && w <= 104 && h >= 100 && h <= 104)) &&
            [[ "$x $y" != "$precedente" ]]; then
            n=$((n + 1))
            if ((n % 3 == 0)); then
                cliquer $((x < 640 ? 1200 : 60)) $((y < 360 ? 600 : 60))
            else
                cliquer $((x + w / 2)) $((y + h / 2))
                precedente="$x $y"
            fi
        fi
        sleep 0.1
    done
    while (($(ecoule) < 14500)); do sleep 0.1; done
    local essais=0
    until capturer "$TRAVAIL/res.png" && [[ -n "$(zone_couleur "$TRAVAIL/res.png" "#09a509")" ]]; do
        essais=$((essais + 1))
        ((essais < 100)) || echouer "pas d'écran de résultats"
        sleep 0.1
    done
    # The click path and the record step end a little after the screen shows.
    sleep 1.5
}

rapport() {
    local nom=$1
    shift
    local premier=$1 dernier=${*: -1}
    echo "$nom : croissance de la 1re à la dernière mesure : $((${dernier% *} - ${premier% *})) Ko (RSS), $((${dernier#* } - ${premier#* })) Ko (anonyme)"
}

demarrer_x
for sequence in "${sequences[@]}"; do
    lancer
    sleep 1
    read -r r a <<<"$(memoire)"
    echo "$sequence : titre : RSS $r Ko, anonyme $a Ko"
    sonder
    mesures=()
    if [[ $sequence == retour ]]; then
        for i in $(seq "${TRAJETS:-30}"); do
            cliquer 150 200         # "Jouer"
            sleep 0.8
            cliquer 120 610         # "Retour"
            sleep 0.8
            mesures+=("$(memoire)")
            echo "$sequence : trajet $i : RSS ${mesures[-1]% *} Ko, anonyme ${mesures[-1]#* } Ko"
            sonder "${SONDE_ORDRE:-mesure}"
        done
    else
        nouveau_nom "banc"
        for i in $(seq "$MANCHES"); do
            if ((i > 1)); then
                if [[ $sequence == rejouer ]]; then
                    cliquer 600 590     # "Rejouer"
                else
                    cliquer 1010 590    # "Menu"
                    sleep 1.5
                    cliquer 150 200     # "Jouer"
                    sleep 1
                    cliquer 850 183     # the first name of the list
                    sleep 0.5
                    cliquer 490 420     # "Oui"
                fi
            fi
            jouer_manche
            mesures+=("$(memoire)")
            echo "$sequence : manche $i : RSS ${mesures[-1]% *} Ko, anonyme ${mesures[-1]#* } Ko"
            sonder "${SONDE_ORDRE:-mesure}"
        done
    fi
    rapport "$sequence" "${mesures[@]}"
    if [[ -n ${SONDE:-} ]]; then
        echo "$sequence : le cache de pixmaps vidé, puis les pages libres rendues :"
        sonder vider
        sonder rendre
        read -r r a <<<"$(memoire)"
        echo "   RSS $r Ko, anonyme $a Ko"
    fi
    fermer_et_mesurer >/dev/null
done
