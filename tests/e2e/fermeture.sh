#!/usr/bin/env bash
# The window manager's close request on the title screen, during the
# countdown and during the ticks: the process ends within a second and the
# abandoned round leaves nothing in the store.
source "$(dirname "$0")/commun.sh"
demarrer_x

essayer() {
    local moment=$1 attente=$2 nom=$3 ms
    demarrer_jeu
    if [[ "$moment" != titre ]]; then
        nouveau_nom "$nom"
    fi
    sleep "$attente"
    ms=$(fermer_et_mesurer)
    echo "$moment : fin du processus $ms ms après la demande de fermeture"
    ((ms < LIMITE_FERMETURE_MS)) || echouer "$moment : $ms ms pour s'arrêter"
    [[ -z "$(lignes_base "SELECT Pseudo FROM players WHERE Pseudo = '$nom'")" ]] ||
        echouer "$moment : la manche abandonnée a été enregistrée"
    grep -q "TEMPS" "$TRAVAIL/sortie.txt" 2>/dev/null && echouer "$moment : la manche a continué" || true
}

essayer titre 1 personne
essayer decompte 1.5 decompte
essayer tics 6 tics
echo "fermeture : ok"
