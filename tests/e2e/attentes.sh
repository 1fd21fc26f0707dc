#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The close while the UI thread waits for the store: another program holds
# the file in an exclusive transaction, and the game is closed while it
# reads the ranking (back to the title from the name screen), the name list
# ("Jouer"), the names to check a new one against ("Valider") and the picked
# player's score (a name picked in the list). Each time the game was still
# waiting when the close came (its failed read is reported only after it),
# and it ends within the close's limit rather than at the end of the store's
# 5 s allowance. Then the ranking once more on a shared leaderboard whose
# server stops answering (its backend stopped), and once more on the file
# with a window manager, closed by Alt+F4.
source "$(dirname "$0")/commun.sh"
demarrer_x

SERVEUR_PG="$(dirname "$0")/../commun/serveur_pg.sh"
BACKEND=""
PG_DOSSIER=""
finir() {
    [[ -n "$BACKEND" ]] && kill -CONT "$BACKEND" 2>/dev/null
    [[ -n "$PG_DOSSIER" ]] && bash "$SERVEUR_PG" detruire "$PG_DOSSIER"
    nettoyer
}
trap finir EXIT

verrouille='ClassementDesJoueurs\.db : database is locked'

# How the store is held, and given back, for the cases that follow.
PRENDRE=prendre_verrou
RENDRE=rendre_verrou
LANCER=("$BIN")

# $1 names the case, $2 the action that starts the read, $3 the line its
# failure gives. The game starts on a store that holds one name.
essayer() {
    local cas=$1 action=$2 ligne=$3 ms
    cp -a "$RUN/." "$TRAVAIL/"
    lignes_base "INSERT INTO players VALUES ('bob', 3, 1, 0.3, 0.9)"
    lancer_jeu "${LANCER[@]}"
    "$action"
    # Well inside the 5 s the read may wait.
    sleep 0.7
    vivant || echouer "$cas : le jeu s'est arrêté tout seul"
    ! grep -Eq "$ligne" "$TRAVAIL/erreurs.txt" ||
        echouer "$cas : la lecture n'attendait plus quand la fermeture est venue"
    ms=$(fermer_et_mesurer)
    "$RENDRE"
    echo "$cas : fin du processus $ms ms après la demande de fermeture"
    grep -Eq "^Zentiro : $ligne\$" "$TRAVAIL/erreurs.txt" ||
        echouer "$cas : aucune lecture n'attendait le classement : $(cat "$TRAVAIL/erreurs.txt")"
    sans_plantage "$cas"
    ((ms < LIMITE_FERMETURE_MS)) || echouer "$cas : $ms ms pour s'arrêter"
    find "$TRAVAIL" -mindepth 1 -delete
}

classement() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    "$PRENDRE"
    cliquer 120 610                 # "Retour": the title reads the ranking
}
liste() {
    "$PRENDRE"
    cliquer 150 200                 # "Jouer": the name list
}
verification() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    cliquer 235 370                 # the name entry
    taper "alice"
    "$PRENDRE"
    cliquer 215 488                 # "Valider": the names it is checked against
}
score() {
    cliquer 150 200                 # "Jouer"
    sleep 0.5
    "$PRENDRE"
    cliquer 850 183                 # "bob", the list's first row: his score
}

essayer classement classement "classement illisible \($verrouille\)"
essayer "liste des noms" liste "$verrouille"
essayer "vérification du nom" verification "$verrouille"
essayer "score du joueur" score "$verrouille"

# --- A shared leaderboard whose server stops answering: the game's backend
# is stopped, the socket stays open and silent.
read -r PG_DOSSIER PG_PORT < <(bash "$SERVEUR_PG" creer $$)
arreter_serveur() {
    BACKEND=$(psql -X -qAt -h "$PG_DOSSIER" -p "$PG_PORT" -U postgres -d zentiro -c \
        "SELECT pid FROM pg_stat_activity WHERE datname = 'zentiro' AND pid <> pg_backend_pid()
         AND backend_type = 'client backend'")
    [[ "$BACKEND" =~ ^[0-9]+$ ]] || echouer "serveur : connexion du jeu introuvable ($BACKEND)"
    kill -STOP "$BACKEND"
}
relancer_serveur() {
    kill -CONT "$BACKEND"
    BACKEND=""
}
PRENDRE=arreter_serveur
RENDRE=relancer_serveur
LANCER=(ZENTIRO_CLASSEMENT="postgresql://postgres@127.0.0.1:$PG_PORT/zentiro" "$BIN")
essayer "classement, serveur muet" classement \
    "classement illisible \(.*jeu fermé pendant l'attente du serveur\)"
PRENDRE=prendre_verrou
RENDRE=rendre_verrou
LANCER=("$BIN")

# The window manager's own close: Alt+F4 to openbox, which sends the request.
demarrer_wm
fermer_et_attendre() {
    local debut
    debut=$(date +%s%N)
    xdotool key alt+F4
    attendre_fin "$debut" "$1"
}
essayer "classement, Alt+F4 au gestionnaire de fenêtres" classement "classement illisible \($verrouille\)"
echo "attentes : ok"
