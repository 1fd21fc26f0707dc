#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The organiser's hand on a shared leaderboard (the board, its history and
# its function set up by classement_serveur.sql). Run as the tables' owner:
#
#   parties [NOM] [N]   the N latest rounds (20 by default), of one name or all
#   rayer NOM           strikes the name's record from the board; the rounds
#                       of the history that made it are marked struck
#   rayer [--role ROLE] [--entre DEBUT FIN]
#                       strikes every round of a login role, or of a span of
#                       time, or both; each name whose record was one of them
#                       gets back its best round left, or leaves the board
#   retablir NOM        puts back the name's best round of the history that
#                       was not struck, never lower than its record
#   retablir [--role ROLE] [--entre DEBUT FIN]
#                       takes the strike off those rounds and puts each back
#                       where it beats its name's record
#   fermer              ends the players' sessions whose transaction has been
#                       open for more than 5 s
#
# Each change is one transaction and says what it did, name by name up to 20
# names, in counts beyond. Before it, the players' sessions that hold a
# transaction open (which could hold a row it needs, and every record step
# of that name behind it) are ended, and said; the change then waits at most
# 3 s for a lock. Names are printed
# quoted, their control characters (and the marks that turn text around)
# written as \xNN or \uNNNN so that no name can rewrite the organiser's
# terminal or pass for another.
#
# Usage: ZENTIRO_CLASSEMENT='connection string' organiser_classement.sh COMMAND...
set -euo pipefail

usage() {
    echo "usage : ZENTIRO_CLASSEMENT='chaîne de connexion' $(basename "$0") parties [NOM] [N] | rayer NOM | retablir NOM | rayer|retablir [--role ROLE] [--entre DEBUT FIN] | fermer" >&2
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

# The players' sessions of this database (roles that may not write the
# board) whose transaction has been open for more than 5 s: no round of the
# game takes that long (its statements stop at 4.5 s), but a player's own
# client may leave one open, whatever its idle_in_transaction_session_timeout.
# Needs a role that may see and end other roles' sessions (postgres).
fermer() {
    psql_ <<SQL
SELECT CASE WHEN NOT (pg_has_role('pg_signal_backend', 'MEMBER')
                      OR (SELECT rolsuper FROM pg_roles WHERE rolname = current_user))
                THEN 'non fermée (ce rôle ne peut pas fermer les sessions des autres) : '
            WHEN pg_terminate_backend(a.pid) THEN 'fermée : ' ELSE 'déjà partie : ' END
       || 'session ' || a.pid || ' de ' || $(de a.usename) || ' ('
       || coalesce(host(a.client_addr), 'local') || '), transaction ouverte depuis '
       || extract(epoch FROM now() - a.xact_start)::int || ' s, '
       || CASE WHEN a.state = 'idle in transaction' THEN 'inactive' ELSE 'active' END
  FROM pg_stat_activity a
 WHERE a.datname = current_database() AND a.backend_type = 'client backend'
   AND a.pid <> pg_backend_pid() AND a.xact_start < now() - interval '5 s'
   AND NOT has_table_privilege(a.usesysid, 'public.players', 'INSERT')
 ORDER BY a.pid;
SQL
}

# The rounds an option list names, as a condition on historique h; sets
# the psql variables it uses.
conditions=()
selection() {
    local cond=()
    conditions=()
    while [[ $# -gt 0 ]]; do
        case "$1" in
        --role) [[ $# -ge 2 ]] || usage; conditions+=(-v role="$2"); cond+=("h.Role = :'role'"); shift 2 ;;
        --entre) [[ $# -ge 3 ]] || usage
            conditions+=(-v debut="$2" -v fin="$3")
            cond+=("h.Moment >= :'debut'::timestamptz AND h.Moment < :'fin'::timestamptz"); shift 3 ;;
        *) usage ;;
        esac
    done
    [[ ${#cond[@]} -gt 0 ]] || usage
    local IFS=$'\n'
    where=$(sed 's/$/ AND/' <<<"${cond[*]}")
    where="${where% AND}"
}

# The lines that say what a change did to the names in table "changes"
# (Pseudo, Avant, Apres: NULL when absent): one per name up to 20, then
# counts.
bilan="SELECT CASE WHEN Apres IS NULL THEN 'ôté : ' || $(de Pseudo) || ' (score ' || Avant || ')'
            WHEN Avant IS NULL THEN 'remis : ' || $(de Pseudo) || ' (score ' || Apres || ')'
            ELSE 'remis : ' || $(de Pseudo) || ' (score ' || Avant || ' -> ' || Apres || ')' END
  FROM changes WHERE (SELECT count(*) FROM changes) <= 20 ORDER BY Pseudo;
SELECT count(*) FILTER (WHERE Apres IS NULL) || ' nom(s) ôté(s) du classement, '
       || count(*) FILTER (WHERE Apres IS NOT NULL) || ' nom(s) remis à leur meilleure partie gardée'
  FROM changes;"

case "$1" in
fermer)
    [[ $# -eq 1 ]] || usage
    sortie=$(fermer)
    [[ -n "$sortie" ]] && echo "$sortie" || echo "aucune session de joueur n'a de transaction ouverte"
    ;;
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
    [[ $# -ge 2 ]] || usage
    fermer
    if [[ $2 != --* ]]; then
        [[ $# -eq 2 ]] || usage
        psql_ -v nom="$2" <<SQL
BEGIN;
SELECT set_config('lock_timeout', CASE current_setting('lock_timeout') WHEN '0' THEN '3s'
                  ELSE current_setting('lock_timeout') END, true) AS attente \gset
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
        exit
    fi
    shift
    selection "$@"
    # The rounds struck, then each name whose record on the board is one of
    # them (and no round left standing): its best round left goes back, or
    # it leaves the board. A record that came from elsewhere (a merge, an
    # earlier version) stays.
    psql_ "${conditions[@]}" <<SQL
BEGIN;
SELECT set_config('lock_timeout', CASE current_setting('lock_timeout') WHEN '0' THEN '3s'
                  ELSE current_setting('lock_timeout') END, true) AS attente \gset
CREATE TEMP TABLE rayees ON COMMIT DROP AS
    SELECT h.Numero, h.Pseudo, h.Score, h.CiblesTouchées, h.ClicsRatés
      FROM historique h WHERE NOT h.Rayee AND $where;
UPDATE historique SET Rayee = true WHERE Numero IN (SELECT Numero FROM rayees);
CREATE TEMP TABLE changes ON COMMIT DROP AS
    SELECT p.Pseudo, p.Score AS Avant, NULL::float8 AS Apres
      FROM players p
     WHERE EXISTS (SELECT FROM rayees r WHERE r.Pseudo = p.Pseudo AND r.Score = p.Score
                      AND r.CiblesTouchées = p.CiblesTouchées AND r.ClicsRatés = p.ClicsRatés)
       AND NOT EXISTS (SELECT FROM historique h WHERE h.Pseudo = p.Pseudo AND NOT h.Rayee
                          AND h.Score = p.Score AND h.CiblesTouchées = p.CiblesTouchées
                          AND h.ClicsRatés = p.ClicsRatés)
       FOR UPDATE OF p;
DELETE FROM players WHERE Pseudo IN (SELECT Pseudo FROM changes);
WITH remises AS (
    INSERT INTO players (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score)
    SELECT DISTINCT ON (h.Pseudo) h.Pseudo, h.CiblesTouchées, h.ClicsRatés, h.CiblesParSec, h.Score
      FROM historique h JOIN changes c ON c.Pseudo = h.Pseudo
     WHERE NOT h.Rayee ORDER BY h.Pseudo, h.Score DESC, h.Numero
    RETURNING Pseudo, Score)
UPDATE changes c SET Apres = r.Score FROM remises r WHERE r.Pseudo = c.Pseudo;
SELECT 'rayées : ' || count(*) || ' partie(s)' FROM rayees;
$bilan
COMMIT;
SQL
    ;;
retablir)
    [[ $# -ge 2 ]] || usage
    fermer
    if [[ $2 != --* ]]; then
        [[ $# -eq 2 ]] || usage
        # The record rule: the best round left goes back only where it beats
        # what the board holds (nothing, once struck). A record the board
        # holds from elsewhere is never lowered.
        psql_ -v nom="$2" <<SQL
BEGIN;
SELECT set_config('lock_timeout', CASE current_setting('lock_timeout') WHEN '0' THEN '3s'
                  ELSE current_setting('lock_timeout') END, true) AS attente \gset
CREATE TEMP TABLE meilleure ON COMMIT DROP AS
    SELECT * FROM historique WHERE Pseudo = :'nom' AND NOT Rayee ORDER BY Score DESC, Numero LIMIT 1;
CREATE TEMP TABLE present ON COMMIT DROP AS
    SELECT Score FROM players WHERE Pseudo = :'nom' FOR UPDATE;
WITH ecrite AS (
         INSERT INTO players AS p (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score)
         SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM meilleure
         ON CONFLICT (Pseudo) DO UPDATE
            SET CiblesTouchées = excluded.CiblesTouchées, ClicsRatés = excluded.ClicsRatés,
                CiblesParSec = excluded.CiblesParSec, Score = excluded.Score
          WHERE p.Score < excluded.Score
         RETURNING Score)
SELECT CASE WHEN m.Numero IS NULL THEN 'aucune partie gardée pour ' || $(de :\'nom\')
            WHEN e.n = 0 THEN 'gardé : ' || $(de :\'nom\') || ' (score ' || (SELECT Score FROM present)
                 || ' au classement, pas plus bas que la meilleure partie gardée, '
                 || m.Score || ', partie ' || m.Numero || ')'
            ELSE 'rétabli : ' || $(de :\'nom\') || ' (score ' || m.Score || ', partie '
                 || m.Numero || ' du ' || to_char(m.Moment, 'YYYY-MM-DD HH24:MI') || ')' END
  FROM (SELECT count(*) AS n FROM ecrite) e LEFT JOIN meilleure m ON true;
COMMIT;
SQL
        exit
    fi
    shift
    selection "$@"
    # The strike taken off, then each of those names gets its best round
    # where it beats the board (the record rule: nothing is lowered).
    psql_ "${conditions[@]}" <<SQL
BEGIN;
SELECT set_config('lock_timeout', CASE current_setting('lock_timeout') WHEN '0' THEN '3s'
                  ELSE current_setting('lock_timeout') END, true) AS attente \gset
CREATE TEMP TABLE retablies ON COMMIT DROP AS
    SELECT h.Numero, h.Pseudo FROM historique h WHERE h.Rayee AND $where;
UPDATE historique SET Rayee = false WHERE Numero IN (SELECT Numero FROM retablies);
CREATE TEMP TABLE meilleures ON COMMIT DROP AS
    SELECT DISTINCT ON (h.Pseudo) h.Pseudo, h.CiblesTouchées, h.ClicsRatés, h.CiblesParSec, h.Score
      FROM historique h WHERE NOT h.Rayee AND h.Pseudo IN (SELECT Pseudo FROM retablies)
     ORDER BY h.Pseudo, h.Score DESC, h.Numero;
CREATE TEMP TABLE avant ON COMMIT DROP AS
    SELECT p.Pseudo, p.Score FROM players p JOIN meilleures m USING (Pseudo);
CREATE TEMP TABLE changes (Pseudo TEXT COLLATE "C", Avant float8, Apres float8) ON COMMIT DROP;
WITH ecrites AS (
    INSERT INTO players AS p (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score)
    SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM meilleures
    ON CONFLICT (Pseudo) DO UPDATE
        SET CiblesTouchées = excluded.CiblesTouchées, ClicsRatés = excluded.ClicsRatés,
            CiblesParSec = excluded.CiblesParSec, Score = excluded.Score
      WHERE p.Score < excluded.Score
    RETURNING p.Pseudo, p.Score)
INSERT INTO changes SELECT e.Pseudo, a.Score, e.Score FROM ecrites e LEFT JOIN avant a USING (Pseudo);
SELECT 'rétablies : ' || count(*) || ' partie(s)' FROM retablies;
$bilan
COMMIT;
SQL
    ;;
*) usage ;;
esac
