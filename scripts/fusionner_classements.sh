#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the scores of local leaderboard files into the shared leaderboard on
# a PostgreSQL server, by the game's record rule: a name the server lacks
# gets its row, a name whose local score is strictly better gets that round's
# four figures; nothing else changes and no row is deleted. A name found in
# several files counts once, with its best round (the first file given wins
# a tie).
#
# Only numbers are taken as figures: a row whose counts are not whole
# numbers, whose CiblesParSec or Score is not a finite number (NULL, text,
# a blob), or whose name is NULL, not valid UTF-8 or holds a NUL byte, is
# left out and named. So is a row that the board's function would refuse as
# a played round: counts no game makes in 10 s, figures that do not follow
# from the counts by the game's formulas, a name outside the new-name rule
# (which also keeps every name well within what the board's index holds).
# Names travel as the hex of their bytes, so that no byte of theirs can end
# a field or a line on the way; a long one is shown cut, with its length.
#
# The whole merge is one set-based write in one transaction, without a table
# lock: each row goes in by "INSERT ... ON CONFLICT DO UPDATE ... WHERE the
# stored score is lower", which keeps the record rule against rounds that
# games record meanwhile. Its time grows with its rows whatever the
# statistics the server holds on the table: the temporary tables are
# analysed, and the one join with the table is a hash join.
#
# Says what it left out and what it merged, one line per name, every control
# character of a name escaped, then a count.
#
# Usage: ZENTIRO_CLASSEMENT='connection string' fusionner_classements.sh FILE.db...
# The connection string is libpq's (as for the game); run it as the table's
# owner. Needs sqlite3 and psql.
set -euo pipefail

if [[ $# -eq 0 || -z "${ZENTIRO_CLASSEMENT:-}" ]]; then
    echo "usage : ZENTIRO_CLASSEMENT='chaîne de connexion' $(basename "$0") FICHIER.db..." >&2
    exit 2
fi

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
rang=0
fichiers=()
for fichier in "$@"; do
    # Read only, whatever the file's mode: the local stores are left as
    # they are. A count is a whole number, stored as an integer or as a
    # whole real; the two reals are finite numbers, integers or reals
    # (SQLite keeps no NaN: it stores NULL). Reals are written with 17
    # digits, so each reads back as the same double. SQLite writes -0.0 as
    # 0.0: its sign is found by atan2. What is wrong with a row is said in
    # its last column.
    # sqlite3 would take a name starting with "-" for an option, and one
    # starting with "file:" for a URI: a relative name is given from ".".
    chemin=$fichier
    [[ $chemin == /* ]] || chemin=./$chemin
    sqlite3 -readonly -csv "$chemin" "
        SELECT hex(CAST(Pseudo AS BLOB)),
               CASE WHEN h_ok THEN CAST(h AS INTEGER) END,
               CASE WHEN m_ok THEN CAST(m AS INTEGER) END,
               CASE WHEN c_ok THEN printf('%!.17g', c) END,
               CASE WHEN NOT s_ok THEN NULL
                    WHEN typeof(s) = 'integer' THEN s
                    WHEN s = 0 AND atan2(s, -1) < 0 THEN '-0.0'
                    ELSE printf('%!.17g', s) END,
               $rang,
               nullif(rtrim(CASE WHEN Pseudo IS NULL THEN 'Pseudo NULL, ' ELSE '' END ||
                            CASE WHEN h_ok THEN '' ELSE 'CiblesTouchées n''est pas un entier, ' END ||
                            CASE WHEN m_ok THEN '' ELSE 'ClicsRatés n''est pas un entier, ' END ||
                            CASE WHEN c_ok THEN '' ELSE 'CiblesParSec n''est pas un nombre fini, ' END ||
                            CASE WHEN s_ok THEN '' ELSE 'Score n''est pas un nombre fini, ' END,
                            ', '), '')
        FROM (SELECT Pseudo, \"CiblesTouchées\" AS h, \"ClicsRatés\" AS m, CiblesParSec AS c,
                     Score AS s,
                     typeof(\"CiblesTouchées\") = 'integer' OR
                         (typeof(\"CiblesTouchées\") = 'real' AND abs(\"CiblesTouchées\") < 9e18
                          AND \"CiblesTouchées\" = CAST(\"CiblesTouchées\" AS INTEGER)) AS h_ok,
                     typeof(\"ClicsRatés\") = 'integer' OR
                         (typeof(\"ClicsRatés\") = 'real' AND abs(\"ClicsRatés\") < 9e18
                          AND \"ClicsRatés\" = CAST(\"ClicsRatés\" AS INTEGER)) AS m_ok,
                     typeof(CiblesParSec) = 'integer' OR
                         (typeof(CiblesParSec) = 'real' AND abs(CiblesParSec) < 9e999) AS c_ok,
                     typeof(Score) = 'integer' OR
                         (typeof(Score) = 'real' AND abs(Score) < 9e999) AS s_ok
              FROM players)" >>"$csv" ||
        { echo "fusion : $fichier illisible" >&2; exit 1; }
    # The file's name, for the lines that name what was left out, goes to
    # the server as the hex of its bytes too.
    fichiers+=(-v "f$rang=$(printf '%s' "$fichier" | od -An -tx1 -v | tr -d ' \n' | tr a-f A-F)")
    rang=$((rang + 1))
done

# The list of the files' names, each a psql variable that psql quotes.
valeurs=""
for ((i = 0; i < rang; i++)); do
    valeurs+="${valeurs:+, }($i, :'f$i')"
done

# The files' rows go in as data, on psql's standard input (COPY), never as
# statement text.
psql "$ZENTIRO_CLASSEMENT" -X -q -At -v ON_ERROR_STOP=1 "${fichiers[@]}" -f <(
cat <<'SQL'
BEGIN;
-- True when the hex holds well-formed UTF-8 without a NUL byte: each
-- alternative is one whole character, ASCII from 01, then two, three and
-- four bytes as RFC 3629 allows them (no overlong form, no surrogate,
-- nothing past U+10FFFF).
CREATE FUNCTION pg_temp.utf8(h text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT h ~ ('^(0[1-9A-F]|[1-7][0-9A-F]|(C[2-9A-F]|D[0-9A-F])[89AB][0-9A-F]'
                '|E0[AB][0-9A-F][89AB][0-9A-F]|(E[1-9A-C]|E[EF])([89AB][0-9A-F]){2}'
                '|ED[89][0-9A-F][89AB][0-9A-F]|F0[9AB][0-9A-F]([89AB][0-9A-F]){2}'
                '|F[1-3]([89AB][0-9A-F]){3}|F48[0-9A-F]([89AB][0-9A-F]){2})*$')
$$;
-- A name as a terminal may show it: backslash doubled, \n \r \t, other C0
-- controls and DEL as \xNN, C1 controls as \u0080 to \u009f.
CREATE FUNCTION pg_temp.echappe(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT string_agg(CASE WHEN c = '\' THEN '\\'
                           WHEN c = E'\n' THEN '\n'
                           WHEN c = E'\r' THEN '\r'
                           WHEN c = E'\t' THEN '\t'
                           WHEN ascii(c) < 32 OR ascii(c) = 127
                               THEN '\x' || lpad(to_hex(ascii(c)), 2, '0')
                           WHEN ascii(c) BETWEEN 128 AND 159
                               THEN '\u' || lpad(to_hex(ascii(c)), 4, '0')
                           ELSE c END, '' ORDER BY n)
    FROM unnest(string_to_array(t, NULL)) WITH ORDINALITY AS x(c, n)
$$;
-- montre is one expression, which the server writes into each query that
-- calls it: the names that hold no such character, nearly all of them, cost
-- no call of echappe.
CREATE FUNCTION pg_temp.montre(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN t ~ '[\x01-\x1f\x7f-\x9f\\]' THEN pg_temp.echappe(t) ELSE t END
$$;
-- The same from the hex of the bytes; bytes that are not valid UTF-8 are
-- shown one by one, every one outside printable ASCII as \xNN.
CREATE FUNCTION pg_temp.nom_entier(h text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN pg_temp.utf8(h) THEN pg_temp.montre(convert_from(decode(h, 'hex'), 'UTF8'))
        ELSE (SELECT coalesce(string_agg(CASE WHEN b = 92 THEN '\\'
                                              WHEN b BETWEEN 32 AND 126 THEN chr(b)
                                              ELSE '\x' || lpad(to_hex(b), 2, '0') END,
                                         '' ORDER BY i), '')
              FROM generate_series(0, length(h) / 2 - 1) i,
                   LATERAL get_byte(decode(h, 'hex'), i) b) END
$$;
-- A name of more than 64 bytes is shown by its first 32 and its length.
CREATE FUNCTION pg_temp.nom(h text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN length(h) <= 128 THEN pg_temp.nom_entier(h)
        ELSE pg_temp.nom_entier(left(h, 64)) || '… (' || length(h) / 2 || ' octets)' END
$$;

-- Why the board's function would refuse this round, or NULL.
CREATE FUNCTION pg_temp.refus(t text, h bigint, m bigint, c float8, s float8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE
        WHEN char_length(t) NOT BETWEEN 1 AND 15
             OR EXISTS (SELECT FROM regexp_split_to_table(t, '') AS x
                        WHERE upper(x COLLATE "und-x-icu") = x)
            THEN 'Pseudo hors de la règle (1 à 15 lettres minuscules)'
        WHEN h NOT BETWEEN 0 AND 200 OR m NOT BETWEEN 0 AND 1000
            THEN 'chiffres impossibles en 10 s'
        WHEN c <> h::float8 / 10 THEN 'CiblesParSec ne suit pas de CiblesTouchées'
        WHEN NOT (abs(s - (h::float8 - sqrt(m::float8)) * (h::float8 / 10)) <= 0.005000001)
             OR round(s::numeric, 2) <> s::numeric
            THEN 'Score ne suit pas de CiblesTouchées et ClicsRatés'
    END
$$;

-- The planner must not trust statistics taken while the table was empty:
-- a nested loop over the rows of both sides would make the merge quadratic.
SET LOCAL enable_nestloop = off;
SET LOCAL enable_mergejoin = off;
SET LOCAL work_mem = '64MB';

CREATE TEMP TABLE fichiers (rang int, nom text) ON COMMIT DROP;
SQL
echo "INSERT INTO fichiers VALUES $valeurs;"
cat <<'SQL'
CREATE TEMP TABLE lus (nom text, ciblestouchées bigint, clicsratés bigint,
                       ciblesparsec float8, score float8, rang int, raison text) ON COMMIT DROP;
\copy lus FROM pstdin WITH (FORMAT csv, FORCE_NOT_NULL (nom))
-- The function's checks, in its own words and operations (see
-- classement_serveur.sql). The length first: it keeps a long name from the
-- slower checks, and any name past it from the board's index.
UPDATE lus SET raison = 'Pseudo hors de la règle (1 à 15 lettres minuscules)'
    WHERE raison IS NULL AND length(nom) > 2 * 60;
UPDATE lus SET raison = 'Pseudo n''est pas du texte UTF-8 sans octet nul'
    WHERE raison IS NULL AND NOT pg_temp.utf8(nom);
UPDATE lus SET raison = pg_temp.refus(convert_from(decode(nom, 'hex'), 'UTF8'), ciblestouchées,
                                       clicsratés, ciblesparsec, score)
    WHERE raison IS NULL;
ANALYZE lus;

SELECT 'écarté : ' || pg_temp.nom(l.nom) || ' (' || pg_temp.nom(f.nom) || ' : ' || l.raison || ')'
    FROM lus l JOIN fichiers f USING (rang) WHERE l.raison IS NOT NULL ORDER BY l.rang, l.nom;

CREATE TEMP TABLE meilleurs ON COMMIT DROP AS
    SELECT DISTINCT ON (pseudo) convert_from(decode(nom, 'hex'), 'UTF8') COLLATE "C" AS pseudo,
           ciblestouchées, clicsratés, ciblesparsec, score, rang
    FROM lus WHERE raison IS NULL ORDER BY pseudo, score DESC, rang;
ANALYZE meilleurs;

-- The scores the merge may replace, for the lines that say so.
CREATE TEMP TABLE avant ON COMMIT DROP AS
    SELECT p.pseudo, p.score FROM players p JOIN meilleurs m ON p.pseudo = m.pseudo;
ANALYZE avant;

-- A row just inserted has no deleting transaction yet (xmax 0); a row
-- replaced has this one. A name whose stored score is already as good is
-- not even tried: a stored score never goes down, and no row is deleted.
WITH faits AS (
    INSERT INTO players AS p (pseudo, ciblestouchées, clicsratés, ciblesparsec, score)
        SELECT m.pseudo, m.ciblestouchées, m.clicsratés, m.ciblesparsec, m.score
        FROM meilleurs m LEFT JOIN avant a ON a.pseudo = m.pseudo
        WHERE a.pseudo IS NULL OR a.score < m.score
    ON CONFLICT (pseudo) DO UPDATE
        SET ciblestouchées = excluded.ciblestouchées, clicsratés = excluded.clicsratés,
            ciblesparsec = excluded.ciblesparsec, score = excluded.score
        WHERE p.score < excluded.score
    RETURNING p.pseudo, p.score, p.xmax = 0 AS nouveau)
SELECT CASE WHEN f.nouveau THEN 'nouveau : ' || pg_temp.montre(f.pseudo) || ' (' || f.score || ')'
            ELSE 'meilleur : ' || pg_temp.montre(f.pseudo) || ' (' || a.score || ' -> ' || f.score || ')'
       END
    FROM faits f LEFT JOIN avant a ON a.pseudo = f.pseudo ORDER BY f.nouveau, f.pseudo;

SELECT count(*) || ' ligne(s) lue(s), ' || (SELECT count(*) FROM meilleurs) || ' nom(s)'
       || CASE WHEN count(raison) > 0 THEN ', ' || count(raison) || ' ligne(s) écartée(s)' ELSE '' END
    FROM lus;
COMMIT;
SQL
) <"$csv"
