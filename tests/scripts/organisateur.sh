#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The organiser's script on a board with history, on a throwaway cluster:
# the rounds listed newest first with names escaped, a made-up record struck
# and the name's best honest round put back, each change in one transaction
# (a failure midway leaves the board and the history as they were).
# Usage: organisateur.sh SOURCE_DIR
set -euo pipefail
src=$1
read -r dossier port < <(bash "$src/tests/commun/serveur_pg.sh" creer $$)
trap 'bash "$src/tests/commun/serveur_pg.sh" detruire "$dossier"' EXIT
export ZENTIRO_CLASSEMENT="host=$dossier port=$port dbname=zentiro user=postgres"
joueur="host=$dossier port=$port dbname=zentiro user=joueur"
sql() { psql "$ZENTIRO_CLASSEMENT" -X -qAt -c "$1"; }
echouer() { echo "ÉCHEC : $*" >&2; exit 1; }
organiser() { bash "$src/scripts/organiser_classement.sh" "$@"; }

sql "CREATE ROLE joueur LOGIN"
psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql"
# Three honest rounds of zoé, then a made-up one that fits the formulas.
for partie in "20, 3, 2.0, 36.54" "33, 10, 3.3, 98.46" "10, 0, 1.0, 10.0" "200, 0, 20.0, 4000.0"; do
    psql "$joueur" -X -qAt -c "SELECT enregistrer_partie('zoé', $partie)" >/dev/null
done
psql "$joueur" -X -qAt -c "SELECT enregistrer_partie('léo', 5, 0, 0.5, 2.5)" >/dev/null
# A name with a terminal escape, put there by the owner.
sql "INSERT INTO historique (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Role)
     VALUES (E'x\\x1b[2Jy\\u202e', 1, 0, 0.1, 0.1, false, 'joueur')"

sortie=$(organiser parties 3)
echo "$sortie"
[[ $(wc -l <<<"$sortie") == 3 ]] || echouer "parties 3 : $sortie"
grep -q "^6 .* 'x\\\\x1b\[2Jy\\\\u202e' 1 0 0.1 0.1 - local 'joueur'$" <<<"$sortie" ||
    echouer "nom échappé : $sortie"
[[ $(tr -d '\n' <<<"$sortie" | tr -dc '\000-\037') == "" ]] || echouer "caractère de contrôle imprimé"
sortie=$(organiser parties zoé)
[[ $(wc -l <<<"$sortie") == 4 ]] || echouer "parties zoé : $sortie"
grep -q "^4 .* 'zoé' 200 0 20 4000 record 127.0.0.1\|^4 .* 'zoé' 200 0 20 4000 record local" <<<"$sortie" ||
    echouer "partie 4 : $sortie"

# A failure inside the transaction (the board locked beyond the statement's
# limit) changes nothing.
avant=$(sql "SELECT * FROM players ORDER BY 1; SELECT count(*) FROM historique WHERE Rayee")
statut=0
PGOPTIONS="-c lock_timeout=200" ZENTIRO_CLASSEMENT="$ZENTIRO_CLASSEMENT" \
    bash -c 'psql "$ZENTIRO_CLASSEMENT" -X -q -c "BEGIN; LOCK TABLE historique; SELECT pg_sleep(2); COMMIT" & sleep 0.5; bash "$0" rayer zoé' \
    "$src/scripts/organiser_classement.sh" >/dev/null 2>&1 || statut=$?
wait
[[ $statut != 0 ]] || echouer "rayer sous verrou : pas d'échec"
[[ "$(sql "SELECT * FROM players ORDER BY 1; SELECT count(*) FROM historique WHERE Rayee")" == "$avant" ]] ||
    echouer "rayer à moitié fait"

sortie=$(organiser rayer zoé)
[[ "$sortie" == "rayé : 'zoé' (score 4000, 1 partie(s) de l'historique marquée(s))" ]] || echouer "rayer : $sortie"
[[ -z "$(sql "SELECT 1 FROM players WHERE Pseudo = 'zoé'")" ]] || echouer "zoé encore au classement"
sortie=$(organiser rayer zoé)
[[ "$sortie" == "absent du classement : 'zoé'" ]] || echouer "rayer deux fois : $sortie"

sortie=$(organiser retablir zoé)
[[ "$sortie" == "rétabli : 'zoé' (score 98.46, partie 2 du "* ]] || echouer "retablir : $sortie"
[[ "$(sql "SELECT ciblestouchées, clicsratés, ciblesparsec, score FROM players WHERE pseudo = 'zoé'")" == "33|10|3.3|98.46" ]] ||
    echouer "zoé après retablir"
sortie=$(organiser retablir inconnu)
[[ "$sortie" == "aucune partie gardée pour 'inconnu'" ]] || echouer "retablir inconnu : $sortie"
[[ "$(sql "SELECT score FROM players WHERE pseudo = 'léo'")" == "2.5" ]] || echouer "léo changé"
organiser parties zoé | grep -q "^4 .* rayée " || echouer "partie 4 non marquée rayée"
echo "organisateur : parties, rayer et retablir vérifiés"
