#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the scores of local leaderboard files into the shared leaderboard on
# a PostgreSQL server, by the game's record rule: a name the server lacks
# gets its row, a name whose local score is strictly better gets that round's
# four figures; nothing else changes and no row is deleted. A name found in
# several files counts once, with its best round (the first file given wins
# a tie). Everything is done in one transaction, under the lock the game's
# record step takes, so games playing meanwhile lose nothing. Says what it
# merged, one line per name, then a count.
#
# Usage: ZENTIRO_CLASSEMENT='connection string' fusionner_classements.sh FILE.db...
# The connection string is libpq's (as for the game); run it as the table's
# owner or a role that may create temporary tables. Needs sqlite3 and psql.
set -euo pipefail

if [[ $# -eq 0 || -z "${ZENTIRO_CLASSEMENT:-}" ]]; then
    echo "usage : ZENTIRO_CLASSEMENT='chaîne de connexion' $(basename "$0") FICHIER.db..." >&2
    exit 2
fi

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
rang=0
for fichier in "$@"; do
    # Read only, whatever the file's mode: the local stores are left as
    # they are. Reals are written with 17 digits, so each reads back as the
    # same double. SQLite writes -0.0 as 0.0: its sign is found by atan2.
    sqlite3 -readonly -csv "$fichier" \
        "SELECT Pseudo, CiblesTouchées, ClicsRatés, printf('%!.17g', CiblesParSec),
                CASE WHEN Score = 0 AND atan2(Score, -1) < 0 THEN '-0.0'
                     ELSE printf('%!.17g', Score) END, $rang FROM players" >>"$csv" ||
        { echo "fusion : $fichier illisible" >&2; exit 1; }
    rang=$((rang + 1))
done

# The files' rows go in as data, on psql's standard input (COPY), never as
# statement text.
psql "$ZENTIRO_CLASSEMENT" -X -q -At -v ON_ERROR_STOP=1 -f <(cat <<'SQL'
BEGIN;
CREATE TEMP TABLE locaux (pseudo text, ciblestouchées bigint, clicsratés bigint,
                          ciblesparsec float8, score float8, rang int) ON COMMIT DROP;
\copy locaux FROM pstdin WITH (FORMAT csv)
LOCK TABLE players IN SHARE ROW EXCLUSIVE MODE;
CREATE TEMP TABLE meilleurs ON COMMIT DROP AS
    SELECT DISTINCT ON (pseudo) * FROM locaux ORDER BY pseudo, score DESC, rang;
SELECT 'meilleur : ' || m.pseudo || ' (' || p.score || ' -> ' || m.score || ')'
    FROM meilleurs m JOIN players p ON p.pseudo = m.pseudo
    WHERE p.score < m.score ORDER BY m.pseudo;
UPDATE players p SET ciblestouchées = m.ciblestouchées, clicsratés = m.clicsratés,
                     ciblesparsec = m.ciblesparsec, score = m.score
    FROM meilleurs m WHERE p.pseudo = m.pseudo AND p.score < m.score;
SELECT 'nouveau : ' || m.pseudo || ' (' || m.score || ')' FROM meilleurs m
    WHERE NOT EXISTS (SELECT 1 FROM players p WHERE p.pseudo = m.pseudo) ORDER BY m.pseudo;
INSERT INTO players(pseudo, ciblestouchées, clicsratés, ciblesparsec, score)
    SELECT pseudo, ciblestouchées, clicsratés, ciblesparsec, score FROM meilleurs m
    WHERE NOT EXISTS (SELECT 1 FROM players p WHERE p.pseudo = m.pseudo);
SELECT count(*) || ' ligne(s) lue(s), ' || count(DISTINCT pseudo) || ' nom(s)' FROM locaux;
COMMIT;
SQL
) <"$csv"
