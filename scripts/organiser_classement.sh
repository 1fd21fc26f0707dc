#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The organiser's hand on a shared leaderboard (the board, its history and
# its function set up by classement_serveur.sql). Run as the tables' owner:
#
#   parties [NOM] [N]   the N latest rounds (20 by default), of one name or all
#   rayer NOM           strikes the name's record from the board; the rounds
#                       of the history that made it are marked struck
#   retablir NOM        puts back the name's best round of the history that
#                       was not struck
#
# Each change is one transaction and says what it did. Names are printed
# quoted, their control characters (and the marks that turn text around)
# written as \xNN or \uNNNN so that no name can rewrite the organiser's
# terminal or pass for another.
#
# Usage: ZENTIRO_CLASSEMENT='connection string' organiser_classement.sh COMMAND...
set -euo pipefail

usage() {
    echo "usage : ZENTIRO_CLASSEMENT='chaîne de connexion' $(basename "$0") parties [NOM] [N] | rayer NOM | retablir NOM" >&2
    exit 2
}
[[ $# -ge 1 && -n "${ZENTIRO_CLASSEMENT:-}" ]] || usage

# The name as the organiser may read it, in SQL: quoted, backslashes doubled,
# control and direction characters escaped.
lisible="(SELECT '''' || coalesce(string_agg(CASE
    WHEN c = '\\' THEN '\\\\'
    WHEN c ~ '[\\x01-\\x1f\\x7f-\\x9f\\u061c\\u200e\\u200f\\u202a-\\u202e\\u2066-\\u2069]'
        THEN CASE WHEN ascii(c) < 256 THEN '\\x' || lpad(to_hex(ascii(c)), 2, '0')
                  ELSE '\\u' || lpad(to_hex(ascii(c)), 4, '0') END
    ELSE c END, '' ORDER BY i), '') || ''''
  FROM regexp_split_to_table(NOM, '') WITH ORDINALITY AS t(c, i))"
de() { echo "${lisible//NOM/$1}"; }

psql_() { psql "$ZENTIRO_CLASSEMENT" -X -q -At -F ' ' -v ON_ERROR_STOP=1 "$@"; }

case "$1" in
parties)
    nom=${2-}
    n=${3:-20}
    if [[ $# -eq 2 && $2 =~ ^[0-9]+$ ]]; then nom=; n=$2; fi
    [[ $n =~ ^[0-9]+$ ]] || usage
    psql_ -v nom="$nom" -v n="$n" <<SQL
SELECT Numero, to_char(Moment, 'YYYY-MM-DD HH24:MI:SS'), $(de Pseudo),
       CiblesTouchées, ClicsRatés, CiblesParSec, Score,
       CASE WHEN Rayee THEN 'rayée' WHEN Record THEN 'record' ELSE '-' END,
       coalesce(host(Adresse), 'local'), $(de Role)
  FROM historique
 WHERE :'nom' = '' OR Pseudo = :'nom'
 ORDER BY Numero DESC LIMIT :n;
SQL
    ;;
rayer)
    [[ $# -eq 2 ]] || usage
    psql_ -v nom="$2" <<SQL
BEGIN;
WITH raye AS (DELETE FROM players WHERE Pseudo = :'nom' RETURNING *),
     marquees AS (
         UPDATE historique h SET Rayee = true FROM raye r
          WHERE h.Pseudo = r.Pseudo AND h.Score = r.Score AND h.CiblesTouchées = r.CiblesTouchées
            AND h.ClicsRatés = r.ClicsRatés AND NOT h.Rayee
         RETURNING h.Numero)
SELECT CASE WHEN count(r.*) = 0 THEN 'absent du classement : ' || $(de :\'nom\')
            ELSE 'rayé : ' || $(de :\'nom\') || ' (score ' || min(r.Score) || ', '
                 || (SELECT count(*) FROM marquees) || ' partie(s) de l''historique marquée(s))' END
  FROM raye r;
COMMIT;
SQL
    ;;
retablir)
    [[ $# -eq 2 ]] || usage
    psql_ -v nom="$2" <<SQL
BEGIN;
WITH meilleure AS (
         SELECT * FROM historique
          WHERE Pseudo = :'nom' AND NOT Rayee
          ORDER BY Score DESC, Numero LIMIT 1),
     ecrite AS (
         INSERT INTO players (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score)
         SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM meilleure
         ON CONFLICT (Pseudo) DO UPDATE
            SET CiblesTouchées = excluded.CiblesTouchées, ClicsRatés = excluded.ClicsRatés,
                CiblesParSec = excluded.CiblesParSec, Score = excluded.Score
         RETURNING Score)
SELECT CASE WHEN count(m.*) = 0 THEN 'aucune partie gardée pour ' || $(de :\'nom\')
            ELSE 'rétabli : ' || $(de :\'nom\') || ' (score ' || min(m.Score) || ', partie '
                 || min(m.Numero) || ' du ' || to_char(min(m.Moment), 'YYYY-MM-DD HH24:MI') || ')' END
  FROM meilleure m, (SELECT count(*) FROM ecrite) e;
COMMIT;
SQL
    ;;
*) usage ;;
esac
