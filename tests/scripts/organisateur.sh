#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The organiser's script on a board with history, on a throwaway cluster:
# the rounds listed newest first with names escaped, a made-up record struck
# and the name's best honest round put back, each change in one transaction
# (a failure midway leaves the board and the history as they were). Then a
# player's transaction left open during a change and during the board's SQL
# file, and every round of a machine or of a span struck on a board of
# 20,000 made-up names and put back, a merged record never lowered.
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

sql "CREATE ROLE joueur LOGIN CONNECTION LIMIT 4"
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

# --- A player's session left in a transaction, holding zoé's row (its call
# of the function took the row's lock). The organiser's change ends it and
# says so, then goes on; zoé records again.
T=$(mktemp -d)
trap 'bash "$src/tests/commun/serveur_pg.sh" detruire "$dossier"; rm -rf "$T"' EXIT
sql "CREATE ROLE poste09 LOGIN IN ROLE joueur CONNECTION LIMIT 4"
tenir() {
    mkfifo "$T/session"
    psql "host=$dossier port=$port dbname=zentiro user=poste09" -X -qAt <"$T/session" >"$T/session.txt" 2>&1 &
    exec 7>"$T/session"
    echo "$1 SELECT 'pris';" >&7
    for _ in $(seq 100); do grep -q pris "$T/session.txt" && break; sleep 0.05; done
    grep -q pris "$T/session.txt" || echouer "session du joueur : $(cat "$T/session.txt")"
}
lacher() { exec 7>&-; wait; rm -f "$T/session"; }
tenir "BEGIN; SELECT enregistrer_partie('zoé', 1, 0, 0.1, 0.1);"
sleep 6
sortie=$(organiser rayer zoé)
echo "$sortie"
grep -q "^fermée : session [0-9]* de 'poste09' (local), transaction ouverte depuis [0-9]* s, inactive$" <<<"$sortie" ||
    echouer "session non fermée : $sortie"
[[ $(tail -n 1 <<<"$sortie") == "rayé : 'zoé' (score 98.46, 1 partie(s) de l'historique marquée(s))" ]] ||
    echouer "rayer après la session : $sortie"
lacher
psql "$joueur" -X -qAt -c "SELECT enregistrer_partie('zoé', 20, 3, 2.0, 36.54)" >/dev/null ||
    echouer "zoé ne s'enregistre plus"
[[ "$(organiser fermer)" == "aucune session de joueur n'a de transaction ouverte" ]] || echouer "fermer sans session"

# The board's SQL file against a transaction that holds the board: it says
# who holds it, tries again, and gives up without a change; the class's
# record steps go on meanwhile. Once the organiser ends the session, it runs.
tenir "BEGIN; SELECT count(*) FROM players;"
(
    for i in 1 2 3 4 5 6; do
        psql "host=$dossier port=$port dbname=zentiro user=postgres" -X -qAt -v ON_ERROR_STOP=1 \
            -c "SET statement_timeout = 4500" -c "SELECT enregistrer_partie('pendant', $i, 0, 0.$i, $((i * i)) / 10.0)" ||
            echo "échec $i"
        sleep 1
    done >"$T/pendant.txt" 2>&1
) &
statut=0
psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql" >"$T/fichier.txt" 2>&1 ||
    statut=$?
cat "$T/fichier.txt"
wait %%
[[ $statut != 0 ]] || echouer "fichier SQL passé sous la session"
grep -q "reste tenu par la session [0-9]* (rôle poste09, .*rien n'est changé" "$T/fichier.txt" || echouer "tenant non nommé"
[[ $(grep -c "nouvel essai" "$T/fichier.txt") == 4 ]] || echouer "essais : $(cat "$T/fichier.txt")"
! grep -q échec "$T/pendant.txt" || echouer "étapes record bloquées : $(cat "$T/pendant.txt")"
[[ "$(sql "SELECT count(*) FROM historique WHERE Pseudo = 'pendant'")" == 6 ]] || echouer "manches perdues"
organiser fermer | grep -q "^fermée : session .* 'poste09'" || echouer "fermer"
lacher
psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql" ||
    echouer "fichier SQL après fermer"

# --- A machine's flood and a span's, on 20,000 names. Honest rounds of
# poste02 made the board; paul's record came from a merge (no history),
# beside a lower honest round.
# poste07 then beat h1 to h50 and brought 10,000 names, and left paul a lower
# round; in a span of ten minutes, poste08 did the same to h51 to h100.
sql "TRUNCATE players, historique;
CREATE FUNCTION pg_temp.l(i int) RETURNS text LANGUAGE sql AS \$\$ SELECT translate(i::text, '0123456789', 'abcdefghij') \$\$;
INSERT INTO historique (Moment, Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Role)
    SELECT '2025-03-14 09:00'::timestamptz + i * interval '1 s', 'h' || pg_temp.l(i), i, 0, i / 10.0, i * i / 10.0, true, 'poste02'
      FROM generate_series(1, 100) i;
INSERT INTO players SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM historique;
INSERT INTO players VALUES ('paul', 50, 0, 5, 250);
INSERT INTO historique (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Role)
    VALUES ('paul', 20, 3, 2, 36.54, false, 'poste02');"
honnete=$(sql "SELECT * FROM players ORDER BY 1")
sql "CREATE FUNCTION pg_temp.l(i int) RETURNS text LANGUAGE sql AS \$\$ SELECT translate(i::text, '0123456789', 'abcdefghij') \$\$;
INSERT INTO historique (Moment, Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Role)
    SELECT '2025-03-14 11:00'::timestamptz, n, 200, 0, 20, 4000, true, 'poste07'
      FROM (SELECT 'f' || pg_temp.l(i) FROM generate_series(1, 10000) i
            UNION ALL SELECT 'h' || pg_temp.l(i) FROM generate_series(1, 50) i) t(n)
    UNION ALL SELECT '2025-03-14 11:00', 'paul', 20, 0, 2, 40, false, 'poste07'
    UNION ALL SELECT '2025-03-14 10:00'::timestamptz + (i % 600) * interval '1 s', n, 200, 0, 20, 4000, true, 'poste08'
      FROM (SELECT i, 'g' || pg_temp.l(i) FROM generate_series(1, 10000) i
            UNION ALL SELECT i, 'h' || pg_temp.l(i) FROM generate_series(51, 100) i) t(i, n);
INSERT INTO players SELECT DISTINCT Pseudo, 200, 0, 20, 4000 FROM historique WHERE Score = 4000
    ON CONFLICT (Pseudo) DO UPDATE SET CiblesTouchées = 200, ClicsRatés = 0, CiblesParSec = 20, Score = 4000;"
[[ "$(sql "SELECT count(*) FROM players")" == 20101 ]] || echouer "classement inondé"
mesurer() { local t0=$EPOCHREALTIME; sortie=$(organiser "$@"); echo "$* : $(bc <<<"$EPOCHREALTIME - $t0") s" >&2; }
mesurer rayer --role poste07
[[ "$sortie" == "rayées : 10051 partie(s)
10000 nom(s) ôté(s) du classement, 50 nom(s) remis à leur meilleure partie gardée" ]] || echouer "rayer --role : $sortie"
mesurer rayer --entre '2025-03-14 10:00' '2025-03-14 10:10'
[[ "$sortie" == "rayées : 10050 partie(s)
10000 nom(s) ôté(s) du classement, 50 nom(s) remis à leur meilleure partie gardée" ]] || echouer "rayer --entre : $sortie"
[[ "$(sql "SELECT * FROM players ORDER BY 1")" == "$honnete" ]] || echouer "classement après rayer"
sortie=$(organiser retablir paul)
[[ "$sortie" == "gardé : 'paul' (score 250 au classement, pas plus bas que la meilleure partie gardée, 36.54, partie "* ]] ||
    echouer "retablir paul : $sortie"
# Put back, then struck again: the same honest board.
mesurer retablir --role poste07
[[ "$sortie" == "rétablies : 10051 partie(s)
0 nom(s) ôté(s) du classement, 10050 nom(s) remis à leur meilleure partie gardée" ]] || echouer "retablir --role : $sortie"
[[ "$(sql "SELECT score FROM players WHERE pseudo IN ('paul', 'hb', 'fb') ORDER BY 1")" == "250
4000
4000" ]] || echouer "après retablir --role"
mesurer rayer --role poste07
[[ "$(sql "SELECT * FROM players ORDER BY 1")" == "$honnete" ]] || echouer "classement après le second rayer"
# Few names: each said.
sortie=$(organiser retablir --role poste08 --entre '2025-03-14 10:00' '2025-03-14 10:00:01')
[[ $(head -n 1 <<<"$sortie") == "rétablies : 16 partie(s)" && $(grep -c "^remis : 'g[a-j]*' (score 4000)$" <<<"$sortie") == 16 &&
   $(tail -n 1 <<<"$sortie") == "0 nom(s) ôté(s) du classement, 16 nom(s) remis à leur meilleure partie gardée" ]] ||
    echouer "retablir --entre : $sortie"
sortie=$(organiser rayer --role poste08 --entre '2025-03-14 10:00:00' '2025-03-14 10:00:00.5')
[[ $(head -n 1 <<<"$sortie") == "rayées : 16 partie(s)" && $(grep -c "^ôté : 'g[a-j]*' (score 4000)$" <<<"$sortie") == 16 ]] ||
    echouer "rayer nom par nom : $sortie"
[[ "$(sql "SELECT * FROM players ORDER BY 1")" == "$honnete" ]] || echouer "classement à la fin"
echo "organisateur : parties, rayer, retablir et fermer vérifiés"
