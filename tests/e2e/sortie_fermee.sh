#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Standard output gone: a pipe whose reader has already left (as with
# "zentiro | head -n 1" once head has its line), or no descriptor 1 at all.
# The diagnostic prints are dropped; the game shows its title, plays a round
# with presses, shows and records the results, and ends normally on close.
source "$(dirname "$0")/commun.sh"
demarrer_x

jouer_une_manche() {
    local cas=$1 nom=$2 lancement statut=0 clics=0
    cp -a "$RUN/." "$TRAVAIL/"
    rm -f "$TRAVAIL/sortie.txt"
    case $cas in
    tube)
        # The reader is waited for before the game starts: every print,
        # the first one at start-up included, meets a pipe with no reader.
        lancer_jeu bash -c 'exec {t}> >(exit 0); wait $!; exec "$0" >&"$t" {t}>&-' "$BIN"
        ;;
    fermee)
        lancer_jeu bash -c 'exec "$0" >&-' "$BIN"
        ;;
    esac
    capturer "$TRAVAIL/titre.png"
    [[ -n "$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" ]] || echouer "$cas : pas d'écran titre"

    nouveau_nom "$nom"
    lancement=$(date +%s%N)
    ecoule() { echo $((($(date +%s%N) - lancement) / 1000000)); }
    while (($(ecoule) < 3600)); do sleep 0.05; done
    # Presses during the ticks, each one judged and printed; hit or miss,
    # each one counts.
    for p in "1200 60" "1100 300" "700 600" "300 100" "900 500"; do
        cliquer $p
        clics=$((clics + 1))
        sleep 0.3
    done
    ((clics > 0))
    while (($(ecoule) < 15500)); do sleep 0.1; done
    vivant || echouer "$cas : le jeu est mort pendant la manche"
    capturer "$TRAVAIL/resultats.png"
    [[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] || echouer "$cas : pas d'écran de résultats"
    local total
    total=$(lignes_base "SELECT \"CiblesTouchées\" + \"ClicsRatés\" FROM players WHERE Pseudo = '$nom'")
    [[ "$total" == "$clics" ]] || echouer "$cas : la base compte '$total' clics au lieu de $clics"

    "$FERMER" "$FENETRE" >/dev/null
    wait "$JEU_PID" || statut=$?
    JEU_PID=""
    ((statut == 0)) || echouer "$cas : fin du jeu avec le code $statut"
    echo "$cas : manche jouée et enregistrée, fin normale"
}

jouer_une_manche tube tube
jouer_une_manche fermee fermee
echo "sortie fermée : ok"
