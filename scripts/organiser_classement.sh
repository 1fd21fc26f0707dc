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
#   seance DEPUIS [JUSQU_A]   the session's board: each name's best round
#                       played in that span, ranked as the game ranks
#   export [DEPUIS [JUSQU_A]] every round of the span (all of them by
#                       default) as CSV for a spreadsheet, on stdout
#   suspectes [DEPUIS [JUSQU_A]] the rounds whose timing no person could
#                       have played, with the reason
# Times as an organiser types them, in this machine's time zone:
# "2026-12-19 14:00", "14:00" (today), "aujourd'hui" or "hier" (midnight);
# a span holds the rounds from DEPUIS up to JUSQU_A excluded (now by
# default). These three also read a club's single machine: without
# ZENTIRO_CLASSEMENT they read the history file of the player's folder
# (or the one ZENTIRO_HISTORIQUE names), read-only.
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
    echo "usage : ZENTIRO_CLASSEMENT='chaîne de connexion' $(basename "$0") parties [NOM] [N] | rayer NOM | retablir NOM | rayer|retablir [--role ROLE] [--entre DEBUT FIN] | fermer | seance DEPUIS [JUSQU_A] | export [DEPUIS [JUSQU_A]] | suspectes [DEPUIS [JUSQU_A]]" >&2
    exit 2
}
[[ $# -ge 1 ]] || usage
case "$1" in seance | export | suspectes) ;; *) [[ -n "${ZENTIRO_CLASSEMENT:-}" ]] || usage ;; esac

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

# How each of the changes below begins: a transaction that waits at most 3 s
# for a lock, unless the session already bounds its waits otherwise.
debut=$(cat <<'SQL'
BEGIN;
SELECT set_config('lock_timeout', CASE current_setting('lock_timeout') WHEN '0' THEN '3s'
                  ELSE current_setting('lock_timeout') END, true) AS attente \gset
SQL
)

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

# --- A session: its board, its export, its suspect rounds ---------------
# The rows come out of either store the same way, tab-separated, the name as
# the hex of its bytes (so that no byte of it can break a line or a field),
# moments as seconds since 1970; mettre_en_forme writes them out.

# The seconds since 1970 of a time as an organiser types it; fails on any
# other form.
moment_saisi() {
    local t=$1
    case "$t" in
    "aujourd'hui" | aujourdhui) t="today 00:00" ;;
    hier) t="yesterday 00:00" ;;
    [0-2][0-9]:[0-5][0-9] | [0-9]:[0-5][0-9]) t="today $t" ;;
    [0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] | \
        [0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9][\ T][0-2][0-9]:[0-5][0-9] | \
        [0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9][\ T][0-2][0-9]:[0-5][0-9]:[0-5][0-9]) t=${t/T/ } ;;
    *) t="" ;;
    esac
    [[ -n "$t" ]] && date -d "$t" +%s 2>/dev/null || {
        echo "moment illisible : « $1 » (la forme « 2026-12-19 14:00 », « 14:00 » ou « aujourd'hui »)" >&2
        exit 2
    }
}

# Writes the rows read on stdin for command $1: the board and the suspect
# rounds for a terminal (names escaped as in the other commands, invalid
# UTF-8 bytes as \xNN), the export as RFC 4180 CSV in UTF-8 with its
# byte-order mark (invalid bytes become U+FFFD, a name a spreadsheet would
# run as a formula gets a leading apostrophe).
mettre_en_forme() {
    perl -e '
        use strict; use warnings;
        my $mode = shift;
        binmode STDIN; binmode STDOUT;
        my $utf8 = qr/[\x00-\x7f]|[\xc2-\xdf][\x80-\xbf]|\xe0[\xa0-\xbf][\x80-\xbf]|[\xe1-\xec\xee\xef][\x80-\xbf]{2}|\xed[\x80-\x9f][\x80-\xbf]|\xf0[\x90-\xbf][\x80-\xbf]{2}|[\xf1-\xf3][\x80-\xbf]{3}|\xf4[\x80-\x8f][\x80-\xbf]{2}/;
        sub point { my $o = unpack("C", $_[0]); my $n = length $_[0];
            return $o if $n == 1;
            my $v = $o & (0x7f >> $n);
            $v = ($v << 6) | ($_ & 0x3f) for unpack("C*", substr($_[0], 1));
            return $v; }
        sub lisible { my $s = "";
            for my $c ($_[0] =~ /\G($utf8|.)/gs) {
                if ($c !~ /\A$utf8\z/) { $s .= sprintf("\\x%02x", ord $c); next }
                my $v = point($c);
                if ($c eq "\\") { $s .= "\\\\" }
                elsif ($v >= 1 && $v <= 0x1f || $v >= 0x7f && $v <= 0x9f || $v == 0x61c
                       || $v == 0x200e || $v == 0x200f || $v >= 0x202a && $v <= 0x202e
                       || $v >= 0x2066 && $v <= 0x2069) {
                    $s .= $v < 256 ? sprintf("\\x%02x", $v) : sprintf("\\u%04x", $v) }
                else { $s .= $c } }
            return "\x27$s\x27"; }
        sub csv { my $s = join "", map { /\A$utf8\z/ ? $_ : "\xef\xbf\xbd" } ($_[0] =~ /\G($utf8|.)/gs);
            $s = "\x27$s" if $_[1] && $s =~ /\A[=+\-@]/;
            return $s =~ /[",\r\n]/ ? "\"" . ($s =~ s/"/""/gr) . "\"" : $s; }
        sub reel { my $r = shift; $r =~ /\A-?[0-9]+\z/ ? "$r.0" : $r }
        sub jour { my @t = localtime shift; sprintf("%04d-%02d-%02d %02d:%02d:%02d", $t[5] + 1900, $t[4] + 1, @t[3, 2, 1, 0]) }
        sub utc { my ($s, $ms) = @_; my @t = gmtime $s;
            sprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", $t[5] + 1900, $t[4] + 1, @t[3, 2, 1, 0], $ms) }
        if ($mode eq "export") {
            print "\xef\xbb\xbfNumero,Moment,Pseudo,CiblesTouchées,ClicsRatés,CiblesParSec,Score,Record,Rayée,Plausible,Raison\r\n";
        }
        my $rang = 0;
        while (my $l = <STDIN>) {
            chomp $l;
            my @f = split /\t/, $l, -1;
            my $nom = pack("H*", $f[2]);
            my $verdict = $f[9] eq "" ? "non jugée" : $f[9] ? "-" : "suspecte";
            if ($mode eq "seance") {
                printf "%d %s %s %s %s %s %s %s\n", ++$rang, lisible($nom), reel($f[6]), $f[3], $f[4],
                    reel($f[5]), substr(jour($f[1]), 11, 5), $verdict;
            } elsif ($mode eq "suspectes") {
                printf "%s %s %s %s %s %s %s%s\n", $f[0], jour($f[1]), lisible($nom), $f[3], $f[4],
                    reel($f[6]), $f[8] ? "rayée " : "", $f[10];
            } else {
                print join(",", $f[0], utc($f[1], $f[11]), csv($nom, 1), $f[3], $f[4], reel($f[5]), reel($f[6]),
                    $f[7], $f[8], $f[9], csv($f[10])), "\r\n";
            }
        }' "$1"
}

seance_export_suspectes() {
    local commande=$1 depuis=0 jusqua=99999999999
    shift
    [[ $commande != seance || $# -ge 1 ]] || usage
    [[ $# -le 2 ]] || usage
    [[ $# -lt 1 ]] || depuis=$(moment_saisi "$1")
    [[ $# -lt 2 ]] || jusqua=$(moment_saisi "$2")
    # Which rounds, in which order: each name's best round of the span on
    # the board (not struck; by score, the earlier round first on a tie),
    # every round for the export, the flagged ones for suspectes.
    local filtre
    case "$commande" in
    seance) filtre="rayee = 0" ;;
    export) filtre="true" ;;
    suspectes) filtre="plausible = 0" ;;
    esac
    if [[ -n "${ZENTIRO_CLASSEMENT:-}" ]]; then
        # One statement, so one snapshot.
        psql_ -F $'\t' -v depuis="$depuis" -v jusqua="$jusqua" <<SQL
WITH span AS (
    SELECT Numero, floor(extract(epoch FROM Moment))::bigint AS s,
           encode(convert_to(Pseudo, 'UTF8'), 'hex') AS nom, CiblesTouchées AS t, ClicsRatés AS r,
           CiblesParSec AS cps, Score, Record::int AS record, Rayee::int AS rayee,
           Plausible::int AS plausible, coalesce(Raison, 'non jugée') AS raison,
           (floor(extract(milliseconds FROM Moment))::bigint % 1000) AS ms, Pseudo
      FROM historique
     WHERE Moment >= to_timestamp(:depuis) AND Moment < to_timestamp(:jusqua)),
     choisies AS (
    SELECT * FROM span WHERE $filtre
       AND ('$commande' <> 'seance' OR Numero IN (
           SELECT DISTINCT ON (Pseudo) Numero FROM span WHERE rayee = 0
            ORDER BY Pseudo, Score DESC, Numero)))
SELECT Numero, s, nom, t, r, cps, Score, record, rayee, coalesce(plausible::text, ''), raison, ms
  FROM choisies
 ORDER BY CASE WHEN '$commande' = 'seance' THEN -Score END, Numero;
SQL
    else
        local fichier=${ZENTIRO_HISTORIQUE:-${XDG_DATA_HOME:-$HOME/.local/share}/zentiro/HistoriqueDesParties.db}
        [[ -f "$fichier" ]] || { echo "historique introuvable : $fichier" >&2; exit 1; }
        # The file is opened read-only; one statement, so one snapshot.
        sqlite3 -readonly -batch -bail -separator $'\t' "$fichier" <<SQL
.parameter set :depuis $depuis
.parameter set :jusqua $jusqua
WITH span AS (
    SELECT p.Numero, CAST(strftime('%s', p.Moment) AS INTEGER) AS s, hex(CAST(p.Pseudo AS BLOB)) AS nom,
           p."CiblesTouchées" AS t, p."ClicsRatés" AS r, p.CiblesParSec AS cps, p.Score, p.Record AS record,
           0 AS rayee, v.Plausible AS plausible, coalesce(v.Raison, 'non jugée') AS raison,
           CAST(substr(p.Moment, 21, 3) AS INTEGER) AS ms, p.Pseudo
      FROM parties p LEFT JOIN verdicts v ON v.Numero = p.Numero
     WHERE p.Moment >= strftime('%Y-%m-%dT%H:%M:%S.000Z', :depuis, 'unixepoch')
       AND p.Moment < strftime('%Y-%m-%dT%H:%M:%S.000Z', :jusqua, 'unixepoch')),
     choisies AS (
    SELECT * FROM span WHERE $filtre
       AND ('$commande' <> 'seance' OR Numero IN (
           SELECT Numero FROM (SELECT Numero, row_number() OVER (PARTITION BY Pseudo ORDER BY Score DESC, Numero) AS k
                                 FROM span) WHERE k = 1)))
SELECT Numero, s, nom, t, r, cps, Score, record, rayee, coalesce(plausible, ''), raison, ms
  FROM choisies
 ORDER BY CASE WHEN '$commande' = 'seance' THEN -Score END, Numero;
SQL
    fi | mettre_en_forme "$commande"
}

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
$debut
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
$debut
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
$debut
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
$debut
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
seance | export | suspectes) seance_export_suspectes "$@" ;;
*) usage ;;
esac
