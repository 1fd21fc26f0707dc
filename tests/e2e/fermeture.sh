#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window manager's close request on the title screen, during the
# countdown and during the ticks: the process ends within a second, and the
# abandoned round does not go on: it never reaches its results nor the store.
source "$(dirname "$0")/commun.sh"
demarrer_x

# Sends the close request and waits for the process to end as long as a
# round that went on would need to reach its results and its record, so that
# such a round is seen doing it.
fermer_et_suivre() { fermer_et_attendre 16000; }

essayer() {
    local moment=$1 attente=$2 nom=$3 couleur=$4 ms
    demarrer_jeu
    if [[ "$moment" != titre ]]; then
        nouveau_nom "$nom"
    fi
    sleep "$attente"
    # The close comes at the moment meant: the screen shows the title, a
    # countdown number or a tick number.
    capturer "$TRAVAIL/avant.png"
    [[ -n "$(zone_couleur "$TRAVAIL/avant.png" "$couleur")" ]] ||
        echouer "$moment : l'écran ne montre pas ce moment de la partie ($couleur)"

    ms=$(fermer_et_suivre)
    [[ "$ms" == vivant ]] || echo "$moment : fin du processus $ms ms après la demande de fermeture"
    [[ -z "$(lignes_base "SELECT Pseudo FROM players WHERE Pseudo = '$nom'")" ]] ||
        echouer "$moment : la manche a continué après la fermeture et a été enregistrée"
    if [[ "$ms" == vivant ]]; then
        capturer "$TRAVAIL/apres.png"
        [[ -z "$(zone_couleur "$TRAVAIL/apres.png" "#09a509")" ]] ||
            echouer "$moment : la manche a continué après la fermeture jusqu'aux résultats"
        echouer "$moment : le jeu tourne encore 16 s après la demande de fermeture"
    fi
    ((ms < LIMITE_FERMETURE_MS)) || echouer "$moment : $ms ms pour s'arrêter"
}

essayer titre 1 personne "#ff0000"      # the red title
essayer decompte 1.5 decompte "#39a912" # a green countdown number
essayer tics 6 tics "#fb8007"           # an orange tick number
echo "fermeture : ok"
